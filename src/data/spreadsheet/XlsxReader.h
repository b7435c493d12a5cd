#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QXmlStreamReader;
struct zip;

// Reads the cells of one worksheet of an .xlsx workbook straight from its parts:
// the workbook and its relationships, the shared strings, the cell styles (to know
// which numbers are dates) and the sheet itself.
class XlsxReader
{
public:
    explicit XlsxReader(const QString& path);
    ~XlsxReader();
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    // sheetIndex counts from 0 in the workbook's sheet order.
    bool readSheet(int sheetIndex, QList<QVariantList>* rows, QString* error);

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
    bool readCells(const QString& part, QList<QVariantList>* rows);
    QVariant cellValue(QXmlStreamReader& xml);
    QVariant fromSerial(double serial, CellKind kind) const;
    static CellKind classify(int formatId, const QString& formatCode);
    static QString readText(QXmlStreamReader& xml);
    static QString resolve(const QString& basePart, const QString& target);

    zip* m_zip = nullptr;
    QString m_path;
    QString m_problem;
    bool m_date1904 = false;
    QStringList m_sharedStrings;
    QList<CellKind> m_styleKinds;
};
