#pragma once

#include <QtGlobal>

// How much of an outside spreadsheet file the readers take in. A file beyond these is refused
// as too large or damaged instead of being allowed to exhaust memory.
namespace SheetLimits {

// The sheet size of the xlsx format itself (as in Excel): a reference beyond it is damage.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
// Cells that hold something, over the whole sheet: far more than any ledger import
// (100,000 records of 9 columns are under a million) while the cells, about 40 bytes each
// while read plus their text, stay within a few hundred megabytes.
constexpr int MaxCells = 2097152;
// Uncompressed size of any part of an xlsx package and size of a csv file. A sheet holding
// MaxCells cells is well under it.
constexpr qint64 MaxPartBytes = 128 * 1024 * 1024;
// Cell formats of a workbook; Excel itself allows about 64,000.
constexpr int MaxStyles = 65536;

} // namespace SheetLimits
