#include "data/spreadsheet/XlsxReader.h"

#include "data/spreadsheet/ZipEntryDevice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <cmath>
#include <zip.h>

namespace {

// The sheet limits of the format; a reference beyond them is a damaged file, not a reason to allocate.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

QString attribute(const QXmlStreamReader& xml, QLatin1StringView name)
{
    return xml.attributes().value(name).toString();
}

// The relationship id of a <sheet>: the "id" attribute of the relationships namespace,
// whichever prefix and namespace flavour (transitional or strict) the writer chose.
QString relationshipId(const QXmlStreamReader& xml)
{
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        if (a.name() == QLatin1StringView("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return {};
}

// "B7" -> column 1, row 6; false for anything else.
bool parseReference(QStringView ref, int* row, int* column)
{
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (col > MaxColumns)
            return false;
        ++i;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > MaxRows)
        return false;
    *row = r - 1;
    *column = int(col - 1);
    return true;
}

} // namespace

XlsxReader::XlsxReader(const QString& path) : m_path(path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_problem =
            QStringLiteral("无法打开文件 %1：%2").arg(path, QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
    }
}

XlsxReader::~XlsxReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool XlsxReader::readSheet(int sheetIndex, QList<QVariantList>* rows, QString* error)
{
    rows->clear();
    if (!m_zip) {
        *error = m_problem;
        return false;
    }
    QHash<QString, QString> packageTargets;
    QHash<QString, QString> packageTypes;
    if (!readRelationships(QString(), &packageTargets, &packageTypes)) {
        *error = m_problem;
        return false;
    }
    const QString workbook =
        packageTypes.value(QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));
    QHash<QString, QString> targets;
    QHash<QString, QString> types;
    QStringList sheetIds;
    if (!readRelationships(workbook, &targets, &types) || !readWorkbook(workbook, &sheetIds)) {
        *error = m_problem;
        return false;
    }
    if (sheetIndex < 0 || sheetIndex >= sheetIds.size() || !targets.contains(sheetIds.at(sheetIndex))) {
        *error = QStringLiteral("%1 中没有第 %2 个工作表").arg(m_path).arg(sheetIndex + 1);
        return false;
    }
    const QString strings = types.value(QStringLiteral("sharedStrings"));
    const QString styles = types.value(QStringLiteral("styles"));
    if ((!strings.isEmpty() && !readSharedStrings(strings)) || (!styles.isEmpty() && !readStyles(styles)) ||
        !readCells(targets.value(sheetIds.at(sheetIndex)), rows)) {
        rows->clear();
        *error = m_problem;
        return false;
    }
    return true;
}

// Relationships of part (the package itself when part is empty): targets by id, and by the
// last word of their type ("officeDocument", "sharedStrings", "styles"), as part names.
bool XlsxReader::readRelationships(const QString& part, QHash<QString, QString>* targets,
                                   QHash<QString, QString>* byType)
{
    const int slash = int(part.lastIndexOf(QLatin1Char('/')));
    const QString relsPart =
        part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    ZipEntryDevice device(m_zip, relsPart);
    if (!device.isOpen()) {
        if (part.isEmpty())
            return true; // a package without relationships: fall back to the usual part names
        m_problem = QStringLiteral("%1 不是有效的 xlsx 文件：缺少 %2").arg(m_path, relsPart);
        return false;
    }
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1StringView("Relationship"))
            continue;
        if (attribute(xml, QLatin1StringView("TargetMode")) == QLatin1StringView("External"))
            continue;
        const QString target = resolve(part, attribute(xml, QLatin1StringView("Target")));
        targets->insert(attribute(xml, QLatin1StringView("Id")), target);
        const QString type = attribute(xml, QLatin1StringView("Type"));
        byType->insert(type.mid(type.lastIndexOf(QLatin1Char('/')) + 1), target);
    }
    if (xml.hasError()) {
        m_problem = QStringLiteral("%1 已损坏（%2）：%3").arg(m_path, relsPart, xml.errorString());
        return false;
    }
    return true;
}

bool XlsxReader::readWorkbook(const QString& part, QStringList* sheetIds)
{
    ZipEntryDevice device(m_zip, part);
    if (!device.isOpen()) {
        m_problem = QStringLiteral("%1 不是有效的 xlsx 文件：缺少 %2").arg(m_path, part);
        return false;
    }
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("workbookPr")) {
            const QString flag = attribute(xml, QLatin1StringView("date1904"));
            m_date1904 = flag == QLatin1StringView("1") || flag == QLatin1StringView("true");
        } else if (xml.name() == QLatin1StringView("sheet")) {
            sheetIds->append(relationshipId(xml));
        }
    }
    if (xml.hasError()) {
        m_problem = QStringLiteral("%1 已损坏（%2）：%3").arg(m_path, part, xml.errorString());
        return false;
    }
    return true;
}

bool XlsxReader::readSharedStrings(const QString& part)
{
    ZipEntryDevice device(m_zip, part);
    if (!device.isOpen())
        return true; // referenced but absent: cells that use it read as empty
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("si"))
            m_sharedStrings.append(readText(xml));
    }
    if (xml.hasError()) {
        m_problem = QStringLiteral("%1 已损坏（%2）：%3").arg(m_path, part, xml.errorString());
        return false;
    }
    return true;
}

bool XlsxReader::readStyles(const QString& part)
{
    ZipEntryDevice device(m_zip, part);
    if (!device.isOpen())
        return true;
    QXmlStreamReader xml(&device);
    QHash<int, QString> customFormats;
    QList<int> formatIds;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("numFmt"))
            customFormats.insert(attribute(xml, QLatin1StringView("numFmtId")).toInt(),
                                 attribute(xml, QLatin1StringView("formatCode")));
        else if (xml.name() == QLatin1StringView("cellXfs"))
            inCellFormats = true;
        else if (inCellFormats && xml.name() == QLatin1StringView("xf"))
            formatIds.append(attribute(xml, QLatin1StringView("numFmtId")).toInt());
    }
    if (xml.hasError()) {
        m_problem = QStringLiteral("%1 已损坏（%2）：%3").arg(m_path, part, xml.errorString());
        return false;
    }
    for (int id : formatIds)
        m_styleKinds.append(classify(id, customFormats.value(id)));
    return true;
}

bool XlsxReader::readCells(const QString& part, QList<QVariantList>* rows)
{
    ZipEntryDevice device(m_zip, part);
    if (!device.isOpen()) {
        m_problem = QStringLiteral("%1 不是有效的 xlsx 文件：缺少 %2").arg(m_path, part);
        return false;
    }
    QXmlStreamReader xml(&device);
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("row")) {
            bool ok = false;
            const int number = attribute(xml, QLatin1StringView("r")).toInt(&ok);
            row = ok ? number - 1 : row + 1;
            column = -1;
            if (row < 0 || row >= MaxRows)
                xml.raiseError(QStringLiteral("行号无效"));
        } else if (xml.name() == QLatin1StringView("c")) {
            const QString ref = attribute(xml, QLatin1StringView("r"));
            if (ref.isEmpty())
                ++column;
            else if (!parseReference(ref, &row, &column))
                xml.raiseError(QStringLiteral("单元格地址无效：%1").arg(ref));
            if (row < 0 || column >= MaxColumns)
                xml.raiseError(QStringLiteral("单元格不在行内"));
            if (xml.hasError())
                break;
            const QVariant value = cellValue(xml);
            if (!value.isValid())
                continue;
            while (rows->size() <= row)
                rows->append(QVariantList());
            QVariantList& cells = (*rows)[row];
            if (cells.size() <= column)
                cells.resize(column + 1);
            cells[column] = value;
        }
    }
    if (xml.hasError()) {
        m_problem = QStringLiteral("%1 已损坏（%2）：%3").arg(m_path, part, xml.errorString());
        return false;
    }
    return true;
}

// Reads one <c> element to its end.
QVariant XlsxReader::cellValue(QXmlStreamReader& xml)
{
    const QString type = attribute(xml, QLatin1StringView("t"));
    bool hasStyle = false;
    const int style = attribute(xml, QLatin1StringView("s")).toInt(&hasStyle);
    QString raw;
    QString inlineText;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1StringView("v"))
            raw = xml.readElementText();
        else if (xml.name() == QLatin1StringView("is"))
            inlineText = readText(xml);
        else
            xml.skipCurrentElement();
    }
    QString text;
    if (type == QLatin1StringView("s"))
        text = m_sharedStrings.value(raw.toInt());
    else if (type == QLatin1StringView("inlineStr"))
        text = inlineText;
    else if (type == QLatin1StringView("str") || type == QLatin1StringView("e"))
        text = raw;
    else if (type == QLatin1StringView("d")) {
        const QDateTime moment = QDateTime::fromString(raw, Qt::ISODate);
        if (raw.contains(QLatin1Char('T')) && moment.isValid())
            return moment;
        const QDate date = QDate::fromString(raw, Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant(raw);
    } else {
        bool ok = false;
        const double number = raw.toDouble(&ok);
        if (!ok)
            return raw.isEmpty() ? QVariant() : QVariant(raw);
        if (type != QLatin1StringView("b") && hasStyle) {
            const CellKind kind = m_styleKinds.value(style, CellKind::Number);
            if (kind != CellKind::Number)
                return fromSerial(number, kind);
        }
        return number;
    }
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant XlsxReader::fromSerial(double serial, CellKind kind) const
{
    double days = std::floor(serial);
    qint64 msecs = std::llround((serial - days) * 86400000.0);
    if (msecs >= 86400000) {
        days += 1;
        msecs = 0;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    if (kind == CellKind::Time)
        return time;
    // The 1900 system counts a 29 February 1900 that never was; serials after it are one day ahead.
    const QDate epoch =
        m_date1904 ? QDate(1904, 1, 1) : (days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const QDate date = epoch.addDays(qint64(days));
    if (kind == CellKind::Date)
        return date;
    return QDateTime(date, time);
}

// Whether a number format shows a date, a time, both, or a plain number.
XlsxReader::CellKind XlsxReader::classify(int formatId, const QString& formatCode)
{
    if (formatCode.isEmpty()) {
        if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) || formatId == 36 ||
            (formatId >= 50 && formatId <= 54) || formatId == 57 || formatId == 58)
            return CellKind::Date;
        if (formatId == 22)
            return CellKind::DateTime;
        if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) ||
            (formatId >= 45 && formatId <= 47) || formatId == 55 || formatId == 56)
            return CellKind::Time;
        return CellKind::Number;
    }
    // Only the letters outside quotes, escapes and [colour]/[$-locale] brackets count.
    bool hasDate = false;
    bool hasTime = false;
    bool hasMonthOrMinute = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i).toLower();
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"')) {
            i = formatCode.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = formatCode.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                break;
            // Elapsed hours, minutes or seconds ([h]:mm) are durations, not times of day.
            const QString inner = formatCode.mid(i + 1, end - i - 1).toLower();
            if (!inner.isEmpty() && inner.count(inner.at(0)) == inner.size() &&
                QStringLiteral("hms").contains(inner.at(0)))
                return CellKind::Number;
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            hasDate = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            hasTime = true;
        } else if (c == QLatin1Char('m')) {
            hasMonthOrMinute = true;
        }
    }
    if (hasMonthOrMinute && !hasTime)
        hasDate = true;
    if (hasDate && hasTime)
        return CellKind::DateTime;
    if (hasDate)
        return CellKind::Date;
    return hasTime ? CellKind::Time : CellKind::Number;
}

// The text of a rich or plain string item (<si> or <is>), read to its end; phonetic runs are left out.
QString XlsxReader::readText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1StringView("t"))
                text += xml.readElementText();
            else if (xml.name() == QLatin1StringView("rPh"))
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (token == QXmlStreamReader::EndElement && --depth == 0) {
            break;
        }
    }
    return text;
}

QString XlsxReader::resolve(const QString& basePart, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const QString folder = basePart.left(basePart.lastIndexOf(QLatin1Char('/')) + 1);
    return QDir::cleanPath(folder + target);
}
