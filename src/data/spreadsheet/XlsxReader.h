#pragma once

#include "data/spreadsheet/SheetRow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QXmlStreamReader;
class ZipEntryDevice;
struct zip;

// Reads the cells of one worksheet of an .xlsx workbook straight from its parts:
// the workbook and its relationships, the shared strings, the cell styles (to know
// which numbers are dates) and the sheet itself. Every part and count is bounded (SheetLimits).
class XlsxReader
{
public:
    explicit XlsxReader(const QString& path);
    ~XlsxReader();
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    // sheetIndex counts from 0 in the workbook's sheet order.
    bool readSheet(int sheetIndex, QList<SheetRow>* rows, QString* error);

private:
    enum class CellKind
    {
        Number,
        Date,
        DateTime,
        Time
    };

    bool readRelationships(const QString& part, QHash<QString, QString>* targets,
                           QHash<QString, QString>* byType);
    bool readWorkbook(const QString& part, QStringList* sheetIds);
    bool readSharedStrings(const QString& part);
    bool readStyles(const QString& part);
    bool readCells(const QString& part, QList<SheetRow>* rows);
    // Sets m_problem for a part that could not be read to its end; false then.
    bool finish(const QXmlStreamReader& xml, const ZipEntryDevice& device, const QString& part);
    // An error raised on xml (and an invalid value) for a cell that cannot be taken.
    QVariant cellValue(QXmlStreamReader& xml, int row, int column);
    bool fromSerial(double serial, CellKind kind, QVariant* value) const;
    static CellKind classify(int formatId, const QString& formatCode);
    static QString readText(QXmlStreamReader& xml);
    static QString resolve(const QString& basePart, const QString& target);

    zip* m_zip = nullptr;
    QString m_path;
    QString m_problem;
    bool m_date1904 = false;
    bool m_overLimit = false; // a count of SheetLimits was reached
    QStringList m_sharedStrings;
    QList<CellKind> m_styleKinds;
};
