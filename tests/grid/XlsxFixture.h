#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// A hand-made .xlsx laid out as other spreadsheet programs write it (prefixed namespaces,
// absolute and nested part names, rich and inline strings, date styles), so the reader is
// not only checked against our own writer.
using XlsxParts = QList<std::pair<QString, QByteArray>>;

// The parts of the workbook; index 5 is the first sheet (xl/worksheets/sheet2.xml).
XlsxParts xlsxFixtureParts(bool date1904);
QByteArray xlsxPackageRelationships();
// Packs parts into a zip file at path.
bool writeZip(const QString& path, const XlsxParts& parts);
// Rewrites the uncompressed size that the zip file at path declares for the entry name (in its
// local and its central header), as a damaged or hostile archive would.
bool declareZipEntrySize(const QString& path, const QString& name, quint32 size);
// The first sheet of the fixture with the given <sheetData> content (rows).
XlsxParts xlsxWithSheetData(const QByteArray& rows);
