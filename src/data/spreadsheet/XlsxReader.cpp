/*
 * Reads one worksheet from an xlsx zip package by following its relationship parts. The package
 * relationships name the workbook; the workbook's relationships and sheet list map a sheet index
 * to a part; shared strings and styles are loaded before that sheet's cells. Each part is streamed
 * through ZipEntryDevice with a size cap and parsed with QXmlStreamReader, and finish turns a size
 * cap, a count limit or an XML error into m_problem. Styles are reduced to one CellKind per cell
 * format, so a number with a date or time format becomes a QDate, QTime or QDateTime through
 * fromSerial.
 */
#include "data/spreadsheet/XlsxReader.h"

#include "data/spreadsheet/SheetLimits.h"
#include "data/spreadsheet/ZipEntryDevice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>
#include <zip.h>

namespace {

using SheetLimits::MaxColumns;
using SheetLimits::MaxRows;

// A cell as found in the sheet part, before the cells are put in row and column order.
struct FoundCell
{
    int row = 0;
    int column = 0;
    QVariant value;
};

QString attribute(const QXmlStreamReader& xml, QLatin1StringView name)
{
    // An absent attribute gives an empty string.
    return xml.attributes().value(name).toString();
}

// The relationship id of a <sheet>: the "id" attribute of the relationships namespace,
// whichever prefix and namespace flavour (transitional or strict) the writer chose.
QString relationshipId(const QXmlStreamReader& xml)
{
    // Any attribute named id that carries a namespace counts; an unprefixed id has no namespace
    // and is passed over.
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
        // Letters are read as base-26 digits with A as 1: "AB" is 1*26+2 = 28, column index 27.
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Checked on every letter, so a long run of letters stops before col can overflow.
        if (col > MaxColumns)
            return false;
        ++i;
    }
    bool ok = false;
    // The rest must be a whole number from 1 to MaxRows: "B" alone, "7" alone and "B7x" are all
    // refused.
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > MaxRows)
        return false;
    *row = r - 1;
    *column = int(col - 1);
    return true;
}

// Row 6, column 1 -> "B7", to name a cell in a message.
QString cellName(int row, int column)
{
    QString letters;
    // Bijective base 26: column 27 starts with c = 28, which gives 'B', then c = 1 gives 'A', so
    // the name is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QLatin1Char(char('A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

} // namespace

// A failed open is only recorded here; readSheet returns m_problem when it is called.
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

bool XlsxReader::readSheet(int sheetIndex, QList<SheetRow>* rows, QString* error)
{
    rows->clear();
    if (!m_zip) {
        *error = m_problem;
        return false;
    }
    QHash<QString, QString> packageTargets;
    QHash<QString, QString> packageTypes;
    // An empty part stands for the package itself; a package without relationships still reads,
    // and the workbook part then defaults to xl/workbook.xml.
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
    // The index must fall within the sheet list, and its relationship id must name a target in the
    // workbook's relationships.
    if (sheetIndex < 0 || sheetIndex >= sheetIds.size() || !targets.contains(sheetIds.at(sheetIndex))) {
        *error = QStringLiteral("%1 中没有第 %2 个工作表").arg(m_path).arg(sheetIndex + 1);
        return false;
    }
    // Shared strings and styles are optional and skipped when no relationship names them; both are
    // read before readCells because cellValue looks up m_sharedStrings and m_styleKinds.
    const QString strings = types.value(QStringLiteral("sharedStrings"));
    const QString styles = types.value(QStringLiteral("styles"));
    if ((!strings.isEmpty() && !readSharedStrings(strings)) || (!styles.isEmpty() && !readStyles(styles)) ||
        !readCells(targets.value(sheetIds.at(sheetIndex)), rows)) {
        // A failure leaves rows empty, never holding part of a sheet.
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
    // For "xl/workbook.xml" the slash is at 2, giving "xl/_rels/workbook.xml.rels"; for the empty
    // part the slash is -1 and the name becomes "_rels/.rels".
    const int slash = int(part.lastIndexOf(QLatin1Char('/')));
    const QString relsPart =
        part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    ZipEntryDevice device(m_zip, relsPart, SheetLimits::MaxPartBytes);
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
        // External targets point outside the package and are not part names.
        if (attribute(xml, QLatin1StringView("TargetMode")) == QLatin1StringView("External"))
            continue;
        const QString target = resolve(part, attribute(xml, QLatin1StringView("Target")));
        targets->insert(attribute(xml, QLatin1StringView("Id")), target);
        const QString type = attribute(xml, QLatin1StringView("Type"));
        // Only the text after the type's last slash is kept, so transitional and strict namespace
        // types both give "styles"; a later relationship of the same type replaces an earlier one.
        byType->insert(type.mid(type.lastIndexOf(QLatin1Char('/')) + 1), target);
    }
    return finish(xml, device, relsPart);
}

bool XlsxReader::readWorkbook(const QString& part, QStringList* sheetIds)
{
    ZipEntryDevice device(m_zip, part, SheetLimits::MaxPartBytes);
    if (!device.isOpen()) {
        m_problem = QStringLiteral("%1 不是有效的 xlsx 文件：缺少 %2").arg(m_path, part);
        return false;
    }
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("workbookPr")) {
            // date1904 switches fromSerial to the 1904 epoch; as an XML boolean it may be written
            // "1" or "true".
            const QString flag = attribute(xml, QLatin1StringView("date1904"));
            m_date1904 = flag == QLatin1StringView("1") || flag == QLatin1StringView("true");
        } else if (xml.name() == QLatin1StringView("sheet")) {
            // Sheets are kept in document order, the order sheetIndex counts.
            sheetIds->append(relationshipId(xml));
        }
    }
    return finish(xml, device, part);
}

bool XlsxReader::readSharedStrings(const QString& part)
{
    ZipEntryDevice device(m_zip, part, SheetLimits::MaxPartBytes);
    if (!device.isOpen())
        return true; // referenced but absent: cells that use it read as empty
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1StringView("si"))
            continue;
        // The count is checked before each append, so at most MaxCells strings are kept; the
        // raised error ends the loop and finish reports it through m_overLimit.
        if (m_sharedStrings.size() >= SheetLimits::MaxCells) {
            m_overLimit = true;
            xml.raiseError();
            break;
        }
        // readText consumes the whole <si>, so its <t> children never reach this loop.
        m_sharedStrings.append(readText(xml));
    }
    return finish(xml, device, part);
}

bool XlsxReader::readStyles(const QString& part)
{
    ZipEntryDevice device(m_zip, part, SheetLimits::MaxPartBytes);
    if (!device.isOpen())
        return true;
    QXmlStreamReader xml(&device);
    QHash<int, QString> customFormats;
    QList<int> formatIds;
    // <xf> elements also appear outside cellXfs; only those inside it are the formats a cell's s
    // attribute indexes, so this flag tracks being inside it.
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Tested before the start-element filter because the end of cellXfs is an EndElement
        // token.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const bool format = xml.name() == QLatin1StringView("numFmt");
        const bool cellFormat = inCellFormats && xml.name() == QLatin1StringView("xf");
        if ((format && customFormats.size() >= SheetLimits::MaxStyles) ||
            (cellFormat && formatIds.size() >= SheetLimits::MaxStyles)) {
            m_overLimit = true;
            xml.raiseError();
            break;
        }
        if (format)
            customFormats.insert(attribute(xml, QLatin1StringView("numFmtId")).toInt(),
                                 attribute(xml, QLatin1StringView("formatCode")));
        else if (xml.name() == QLatin1StringView("cellXfs"))
            inCellFormats = true;
        else if (cellFormat)
            formatIds.append(attribute(xml, QLatin1StringView("numFmtId")).toInt());
    }
    if (!finish(xml, device, part))
        return false;
    // Kinds are computed once the whole part has been read, so an <xf> may name a custom format
    // declared anywhere in it; an id with no custom format gets an empty code and is classified by
    // its number alone.
    for (int id : formatIds)
        m_styleKinds.append(classify(id, customFormats.value(id)));
    return true;
}

bool XlsxReader::readCells(const QString& part, QList<SheetRow>* rows)
{
    ZipEntryDevice device(m_zip, part, SheetLimits::MaxPartBytes);
    if (!device.isOpen()) {
        m_problem = QStringLiteral("%1 不是有效的 xlsx 文件：缺少 %2").arg(m_path, part);
        return false;
    }
    QXmlStreamReader xml(&device);
    // Cells may come in any order and more than once; they are sorted once at the end, which
    // stays fast however a hostile file orders them.
    std::vector<FoundCell> found;
    // row and column follow the position for elements that omit r: a <row> without r comes after
    // the previous row and a <c> without r after the previous cell.
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("row")) {
            bool ok = false;
            const int number = attribute(xml, QLatin1StringView("r")).toInt(&ok);
            // For example, <row r="3"> followed by a <row> without r gives row indices 2 and 3.
            row = ok ? number - 1 : row + 1;
            column = -1;
            if (row < 0 || row >= MaxRows)
                xml.raiseError(QStringLiteral("行号无效"));
        } else if (xml.name() == QLatin1StringView("c")) {
            const QString ref = attribute(xml, QLatin1StringView("r"));
            // A reference sets both row and column, overriding the enclosing <row> as well.
            if (ref.isEmpty())
                ++column;
            else if (!parseReference(ref, &row, &column))
                xml.raiseError(QStringLiteral("单元格地址无效：%1").arg(ref));
            // row is still -1 for a <c> before any <row>; column can reach MaxColumns only by
            // counting up through cells without r.
            if (row < 0 || column >= MaxColumns)
                xml.raiseError(QStringLiteral("单元格不在行内"));
            // An error stops the loop before cellValue, which would otherwise keep reading.
            if (xml.hasError())
                break;
            const QVariant value = cellValue(xml, row, column);
            // Empty cells are not stored and do not count towards MaxCells.
            if (!value.isValid())
                continue;
            if (found.size() >= size_t(SheetLimits::MaxCells)) {
                m_overLimit = true;
                xml.raiseError();
                break;
            }
            found.push_back({row, column, value});
        }
    }
    if (!finish(xml, device, part))
        return false;
    // A cell given twice keeps its later value: the stable sort leaves it last.
    std::stable_sort(found.begin(), found.end(), [](const FoundCell& a, const FoundCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // After sorting, the last cell has the highest row, so rows reaches exactly the last non-empty
    // row and the rows in between stay empty.
    if (!found.empty())
        rows->resize(found.back().row + 1);
    for (const FoundCell& cell : found)
        (*rows)[cell.row].set(cell.column, cell.value);
    return true;
}

bool XlsxReader::finish(const QXmlStreamReader& xml, const ZipEntryDevice& device, const QString& part)
{
    // Limits are checked first because raiseError() also sets an XML error; this way the message
    // speaks of size and not the parser's text.
    if (m_overLimit || device.tooLarge()) {
        m_problem = QStringLiteral("%1 文件过大或已损坏").arg(m_path);
        return false;
    }
    if (xml.hasError()) {
        m_problem = QStringLiteral("%1 已损坏（%2）：%3").arg(m_path, part, xml.errorString());
        return false;
    }
    return true;
}

// Reads one <c> element to its end.
QVariant XlsxReader::cellValue(QXmlStreamReader& xml, int row, int column)
{
    const QString type = attribute(xml, QLatin1StringView("t"));
    bool hasStyle = false;
    // hasStyle is false when s is absent or not a number, and such cells read as plain numbers.
    const int style = attribute(xml, QLatin1StringView("s")).toInt(&hasStyle);
    QString raw;
    QString inlineText;
    // readNextStartElement walks the children of <c> and returns false at its end tag, leaving the
    // reader just after </c>.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1StringView("v"))
            raw = xml.readElementText();
        else if (xml.name() == QLatin1StringView("is"))
            inlineText = readText(xml);
        else
            xml.skipCurrentElement();
    }
    // The type picks the text: s indexes the shared strings, where an index outside the table
    // gives an empty cell; inlineStr takes the <is> text; str and e keep the <v> text as written.
    QString text;
    if (type == QLatin1StringView("s"))
        text = m_sharedStrings.value(raw.toInt());
    else if (type == QLatin1StringView("inlineStr"))
        text = inlineText;
    else if (type == QLatin1StringView("str") || type == QLatin1StringView("e"))
        text = raw;
    else if (type == QLatin1StringView("d")) {
        const QDateTime moment = QDateTime::fromString(raw, Qt::ISODate);
        // A value containing a T that parses as a moment becomes a QDateTime; otherwise a date
        // alone is tried, and anything else is kept as its text.
        if (raw.contains(QLatin1Char('T')) && moment.isValid())
            return moment;
        const QDate date = QDate::fromString(raw, Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant(raw);
    } else {
        bool ok = false;
        const double number = raw.toDouble(&ok);
        // Non-numeric text in a number cell is kept as text, and a cell with no <v> is empty.
        if (!ok)
            return raw.isEmpty() ? QVariant() : QVariant(raw);
        // A non-finite number fails the whole read, and the message names the cell.
        if (!std::isfinite(number)) {
            xml.raiseError(QStringLiteral("单元格 %1 的数值 %2 无效").arg(cellName(row, column), raw));
            return {};
        }
        // Booleans (t="b") are never dates; otherwise the style index picks the kind, and an index
        // with no entry in m_styleKinds reads as a number.
        const CellKind kind = type != QLatin1StringView("b") && hasStyle
                                  ? m_styleKinds.value(style, CellKind::Number)
                                  : CellKind::Number;
        if (kind == CellKind::Number)
            return number;
        QVariant value;
        // An out-of-range serial raises an error; the invalid value returned is skipped and finish
        // then fails the read.
        if (!fromSerial(number, kind, &value))
            xml.raiseError(
                QStringLiteral("单元格 %1 的日期序号 %2 超出可表示的范围").arg(cellName(row, column), raw));
        return value;
    }
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// False for a serial that no date of the years up to 9999 shows (negative, beyond 9999-12-31,
// not a number); it is checked before the conversion to whole days, undefined for such values.
bool XlsxReader::fromSerial(double serial, CellKind kind, QVariant* value) const
{
    // The 1900 system counts a 29 February 1900 that never was; serials after it are one day ahead.
    const QDate lastDay(9999, 12, 31);
    // In the 1900 system, serials below 60 count from 31 December 1899 (1 is 1 January 1900) and
    // later ones from 30 December 1899, so the nonexistent 29 February (serial 60) lands on 28
    // February and 61 is 1 March.
    const QDate epoch = m_date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Written as a negated test so NaN, which fails every comparison, is refused too; the upper
    // bound counts the days through 9999-12-31 inclusive.
    if (!(serial >= 0 && serial < double(epoch.daysTo(lastDay) + 1)))
        return false;
    double days = std::floor(serial);
    // The fraction of the day is rounded to milliseconds: 0.5 gives 43200000, noon.
    qint64 msecs = std::llround((serial - days) * 86400000.0);
    // A fraction just under 1 rounds to a full day, which carries over into the next day at
    // midnight.
    if (msecs >= 86400000) {
        days += 1;
        msecs = 0;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    const QDate date = (!m_date1904 && days < 60 ? QDate(1899, 12, 31) : epoch).addDays(qint64(days));
    // That carry can step past 31 December 9999, so the date is checked again.
    if (date > lastDay)
        return false;
    // Time keeps only the time of day, Date drops it, and DateTime keeps both.
    if (kind == CellKind::Time)
        *value = time;
    else
        *value = kind == CellKind::Date ? QVariant(date) : QVariant(QDateTime(date, time));
    return true;
}

// Whether a number format shows a date, a time, both, or a plain number.
XlsxReader::CellKind XlsxReader::classify(int formatId, const QString& formatCode)
{
    // Without a custom code the id alone decides: the listed ids are taken as built-in date,
    // date-time and time formats, and any other id is a number.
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
        // Only the first section of the code is looked at.
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"')) {
            // A quoted literal is skipped whole; an unclosed quote ends the scan.
            i = formatCode.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = formatCode.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                break;
            // Elapsed hours, minutes or seconds ([h]:mm) are durations, not times of day.
            const QString inner = formatCode.mid(i + 1, end - i - 1).toLower();
            // A bracket holding one letter repeated, such as [h] or [mm], marks elapsed time and
            // gives Number; other brackets such as [Red] are skipped.
            if (!inner.isEmpty() && inner.count(inner.at(0)) == inner.size() &&
                QStringLiteral("hms").contains(inner.at(0)))
                return CellKind::Number;
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after a backslash, _ or * is not a format letter, so it is skipped.
            ++i;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            hasDate = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            hasTime = true;
        } else if (c == QLatin1Char('m')) {
            hasMonthOrMinute = true;
        }
    }
    // An m without an hour or second is a month: "yyyy/m/d" is a Date, "h:mm" a Time and "m/d
    // h:mm" a DateTime.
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
    // depth counts open elements, starting at 1 for the item itself; <t> and <rPh> are read to
    // their ends, so they never change it.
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
            // The end tag that brings depth to 0 belongs to the item, so the reader stops just
            // after it.
            break;
        }
    }
    return text;
}

QString XlsxReader::resolve(const QString& basePart, const QString& target)
{
    // A leading slash makes the target relative to the package root.
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const QString folder = basePart.left(basePart.lastIndexOf(QLatin1Char('/')) + 1);
    // Otherwise it is relative to the folder of basePart: "worksheets/sheet1.xml" from
    // "xl/workbook.xml" gives "xl/worksheets/sheet1.xml", and cleanPath folds away any ".." steps.
    return QDir::cleanPath(folder + target);
}
