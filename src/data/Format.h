#pragma once

#include <QString>

// Money as the grids show it ("￥#,###0.00"): ￥1,234.50, -￥1,234.50.
QString formatMoney(double amount);
// The shortest plain decimal text of a number: 3, 2.5, 0.1 (never an exponent).
QString formatNumber(double value);
