#include "data/spreadsheet/CsvReader.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString decode(const QByteArray& bytes, bool* ok)
{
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

void addCell(QVariantList* cells, QString* field)
{
    cells->append(field->isEmpty() ? QVariant() : QVariant(*field));
    field->clear();
}

void addRow(QList<QVariantList>* rows, QVariantList* cells)
{
    while (!cells->isEmpty() && !cells->last().isValid())
        cells->removeLast();
    rows->append(*cells);
    cells->clear();
}

} // namespace

bool CsvReader::read(const QString& path, QList<QVariantList>* rows, QString* error)
{
    rows->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    bool ok = false;
    const QString text = decode(file.readAll(), &ok);
    if (!ok) {
        *error = QStringLiteral("%1 既不是 UTF-8 也不是 GBK 编码的文本").arg(path);
        return false;
    }
    QVariantList cells;
    QString field;
    bool quoted = false;
    bool lineHasContent = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field.append(c);
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field.append(text.at(++i));
            else
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            lineHasContent = true;
        } else if (c == QLatin1Char(',')) {
            addCell(&cells, &field);
            lineHasContent = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            addCell(&cells, &field);
            addRow(rows, &cells);
            lineHasContent = false;
        } else {
            field.append(c);
            lineHasContent = true;
        }
    }
    if (lineHasContent) {
        addCell(&cells, &field);
        addRow(rows, &cells);
    }
    while (!rows->isEmpty() && rows->last().isEmpty())
        rows->removeLast();
    return true;
}
