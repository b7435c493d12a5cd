#pragma once

#include <QString>
#include <QVariant>

// A number with the given decimals, rounded half away from zero from its shortest decimal digits,
// optionally with thousands separators and a symbol after the sign: formatFixed(-1234.5, 2, true,
// "￥") is -￥1,234.50. Any finite double prints all its digits (1e20 too); inf and nan print as such.
QString formatFixed(double value, int decimals, bool thousands, const QString& symbol = QString());
// Money as the grids show it ("￥#,###0.00"): ￥1,234.50, -￥1,234.50.
QString formatMoney(double amount);
// The shortest plain decimal text of a number: 3, 2.5, 0.1 (never an exponent), to 15 significant
// digits unless the number has at most four decimals (999999999999.9999 shows whole).
QString formatNumber(double value);
// Whether a raw cell value is a number (not a text that happens to read as one).
bool isNumeric(const QVariant& value);
