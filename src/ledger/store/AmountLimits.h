#pragma once

// How large and how fine a unit price or quantity may be: what the number boxes of the record
// windows take, and so what an import may bring in.
namespace AmountLimits {

constexpr int wholeDigits = 12;
constexpr int decimals = 4;

} // namespace AmountLimits
