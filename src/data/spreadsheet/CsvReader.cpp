/*
 * Reads a CSV file into rows of text cells, decoding it as UTF-8 or else GBK, within the sheet
 * limits. read scans the decoded text one character at a time and handles quotes itself. It hands
 * each finished field and line to Rows, which stores the cells and enforces the row, column and
 * cell limits.
 */
#include "data/spreadsheet/CsvReader.h"

#include "data/spreadsheet/SheetLimits.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString decode(const QByteArray& bytes, bool* ok)
{
    // Strict UTF-8 is tried first; on any invalid sequence the same bytes are decoded again as
    // GBK, and a byte order mark is removed only in the UTF-8 case.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        *ok = true;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    text = gbk.isValid() ? gbk.decode(bytes) : QString();
    *ok = gbk.isValid() && !gbk.hasError();
    return text;
}

// Collects the fields of the file into rows within SheetLimits.
class Rows
{
public:
    explicit Rows(QList<SheetRow>* rows) : m_rows(rows) {}

    bool addCell(QString* field)
    {
        // An empty field stores nothing but still advances the column, so "a,,b" puts b in column
        // 2; only non-empty cells count toward MaxCells.
        if (!field->isEmpty()) {
            if (m_column >= SheetLimits::MaxColumns || ++m_cells > SheetLimits::MaxCells)
                return false;
            m_row.set(m_column, *field);
        }
        ++m_column;
        field->clear();
        return true;
    }
    bool addRow()
    {
        if (m_rows->size() >= SheetLimits::MaxRows)
            return false;
        m_rows->append(m_row);
        m_row = SheetRow();
        m_column = 0;
        return true;
    }

private:
    QList<SheetRow>* m_rows;
    SheetRow m_row;
    int m_column = 0;
    int m_cells = 0;
};

} // namespace

bool CsvReader::read(const QString& path, QList<SheetRow>* rows, QString* error)
{
    rows->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    const QString tooLarge = QStringLiteral("%1 文件过大或已损坏").arg(path);
    if (file.size() > SheetLimits::MaxPartBytes) {
        *error = tooLarge;
        return false;
    }
    bool ok = false;
    const QString text = decode(file.read(SheetLimits::MaxPartBytes), &ok);
    if (!ok) {
        *error = QStringLiteral("%1 既不是 UTF-8 也不是 GBK 编码的文本").arg(path);
        return false;
    }
    Rows sheet(rows);
    QString field;
    bool quoted = false;
    bool lineHasContent = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote gives one quote and a single quote ends quoting;
            // commas and line breaks are kept as text.
            if (c != QLatin1Char('"'))
                field.append(c);
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field.append(text.at(++i));
            else
                quoted = false;
            continue;
        }
        // A quote opens quoting even in mid-field, and it marks the line as having content, so a
        // line holding only "" still becomes a row.
        if (c == QLatin1Char('"')) {
            quoted = true;
            lineHasContent = true;
        } else if (c == QLatin1Char(',')) {
            if (!sheet.addCell(&field)) {
                rows->clear();
                *error = tooLarge;
                return false;
            }
            lineHasContent = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF counts as one line break; a lone CR or LF also ends the line, and an empty
            // line adds an empty row.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            // Any limit failure clears rows, so the caller never sees a partial sheet.
            if (!sheet.addCell(&field) || !sheet.addRow()) {
                rows->clear();
                *error = tooLarge;
                return false;
            }
            lineHasContent = false;
        } else {
            field.append(c);
            lineHasContent = true;
        }
    }
    // A last line without a line break is added only if it has content, so a file ending in a
    // newline gets no extra row.
    if (lineHasContent && (!sheet.addCell(&field) || !sheet.addRow())) {
        rows->clear();
        *error = tooLarge;
        return false;
    }
    // Trailing empty rows are dropped, while empty rows between data rows stay.
    while (!rows->isEmpty() && rows->last().isEmpty())
        rows->removeLast();
    return true;
}
