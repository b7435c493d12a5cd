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
