/*
 * Parses a report template from XML into pages, bands, texts and lines, and rejects any element,
 * attribute or value it does not know. The static read checks the file, then a private reader
 * walks the document top-down: readReport, readPage, readSection, readBand, readText and readLine
 * each consume their element up to its end tag and return false at the first problem. The helpers
 * for numbers, flags, pen styles and fonts leave a value untouched when its attribute is absent,
 * so struct defaults survive. The first error and its position are kept, and message turns it, or
 * the XML parser's own error, into the caller's text.
 */
#include "data/report/ReportTemplateReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Templates are a few kilobytes; a file beyond this is no template and is not read.
constexpr qint64 MaxTemplateBytes = 4 * 1024 * 1024;
// Lengths are millimetres and font sizes points: nothing on paper comes near ten metres, while
// a larger or infinite number would reach the layout and the font engine. "nan" fails every
// comparison, so the checks are written to refuse it.
constexpr double MaxNumber = 10000;

QString displayName(const QString& path)
{
    // Shows the path with the platform's separators; used only in messages.
    return QDir::toNativeSeparators(path);
}

} // namespace

bool ReportTemplateReader::read(const QString& path, ReportTemplate* result, QString* error)
{
    // A missing path and a directory are both reported as not existing, before any attempt to
    // open.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("报表模板 %1 不存在").arg(displayName(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开报表模板 %1：%2").arg(displayName(path), file.errorString());
        return false;
    }
    // The limit is checked on the opened file, so a template over 4 MiB fails before any XML is
    // read.
    if (file.size() > MaxTemplateBytes) {
        *error = QStringLiteral("报表模板 %1 过大，不是有效的模板").arg(displayName(path));
        return false;
    }
    ReportTemplateReader reader(path, &file);
    // Parsing fills a local template and *result is assigned only on success, so a failed read
    // leaves the caller's template untouched.
    ReportTemplate parsed;
    // Stored as an absolute path so it does not depend on the working directory at a later time.
    parsed.setPath(QFileInfo(path).absoluteFilePath());
    if (!reader.readReport(&parsed)) {
        *error = reader.message();
        return false;
    }
    *result = parsed;
    return true;
}

ReportTemplateReader::ReportTemplateReader(const QString& path, QIODevice* device)
    : m_path(path), m_folder(QFileInfo(path).absolutePath()), m_xml(device)
{
}

QString ReportTemplateReader::message() const
{
    // A non-empty m_error means one of this reader's own checks failed, with the position recorded
    // at that moment; otherwise the failure came from the XML parser, and its current position and
    // message are used.
    if (!m_error.isEmpty()) {
        return QStringLiteral("报表模板 %1 第 %2 行第 %3 列有错误：%4")
            .arg(displayName(m_path))
            .arg(m_errorLine)
            .arg(m_errorColumn)
            .arg(m_error);
    }
    return QStringLiteral("报表模板 %1 格式错误（第 %2 行，第 %3 列）：%4")
        .arg(displayName(m_path))
        .arg(m_xml.lineNumber())
        .arg(m_xml.columnNumber())
        .arg(m_xml.errorString());
}

bool ReportTemplateReader::fail(const QString& message)
{
    return failAt(m_xml.lineNumber(), m_xml.columnNumber(), message);
}

bool ReportTemplateReader::failAt(qint64 line, qint64 column, const QString& message)
{
    // Only the first failure is recorded; a later call returns false without replacing its message
    // or position. Returning false lets callers write return fail(...).
    if (m_error.isEmpty()) {
        m_error = message;
        m_errorLine = line;
        m_errorColumn = column;
    }
    return false;
}

QString ReportTemplateReader::attribute(const char* name) const
{
    // Reads from the element the reader currently stands on; an absent attribute gives an empty
    // string.
    return m_xml.attributes().value(QLatin1String(name)).toString();
}

bool ReportTemplateReader::hasAttribute(const char* name) const
{
    return m_xml.attributes().hasAttribute(QLatin1String(name));
}

bool ReportTemplateReader::allowOnly(std::initializer_list<const char*> names)
{
    // Every attribute present must be one of names, compared exactly so case matters; the first
    // one not listed fails, and the message names both its element and the attribute.
    for (const QXmlStreamAttribute& attr : m_xml.attributes()) {
        bool known = false;
        for (const char* name : names)
            known = known || attr.name() == QLatin1String(name);
        if (!known)
            return fail(QStringLiteral("<%1> 没有属性 %2").arg(m_xml.name(), attr.name()));
    }
    return true;
}

bool ReportTemplateReader::readNumber(const char* name, double* value, bool required)
{
    // An absent optional attribute leaves *value as it was, so the caller's default stays.
    if (!hasAttribute(name)) {
        if (required)
            return fail(QStringLiteral("<%1> 缺少属性 %2").arg(m_xml.name(), QLatin1String(name)));
        return true;
    }
    bool ok = false;
    // Surrounding spaces are allowed: " 12.5 " gives 12.5, while "12mm" fails to convert.
    const double number = attribute(name).trimmed().toDouble(&ok);
    // Written as !(number >= 0) so NaN, which fails every comparison, is refused along with
    // negatives; zero passes.
    if (!ok || !(number >= 0))
        return fail(
            QStringLiteral("属性 %1 的值“%2”不是非负的数字").arg(QLatin1String(name), attribute(name)));
    // Infinity and values such as 1e5 exceed MaxNumber and fail here.
    if (number > MaxNumber)
        return fail(QStringLiteral("属性 %1 的值“%2”超过上限 %3")
                        .arg(QLatin1String(name), attribute(name))
                        .arg(MaxNumber));
    *value = number;
    return true;
}

bool ReportTemplateReader::readFlag(const char* name, bool* value)
{
    if (!hasAttribute(name))
        return true;
    const QString text = attribute(name);
    // Only the exact spellings true, 1, false and 0 are accepted, so "True" or "yes" fail; an
    // absent attribute leaves *value unchanged.
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        *value = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        *value = false;
    else
        return fail(QStringLiteral("属性 %1 的值“%2”应为 true 或 false").arg(QLatin1String(name), text));
    return true;
}

bool ReportTemplateReader::readPenStyle(const char* name, Qt::PenStyle* style)
{
    if (!hasAttribute(name))
        return true;
    const QString text = attribute(name);
    // Maps solid, dotted and dashed to Qt pen styles; an absent attribute keeps the caller's style
    // and any other word fails.
    if (text == QLatin1String("solid"))
        *style = Qt::SolidLine;
    else if (text == QLatin1String("dotted"))
        *style = Qt::DotLine;
    else if (text == QLatin1String("dashed"))
        *style = Qt::DashLine;
    else
        return fail(
            QStringLiteral("属性 %1 的值“%2”应为 solid、dotted 或 dashed").arg(QLatin1String(name), text));
    return true;
}

bool ReportTemplateReader::readFont(ReportFont* font)
{
    // A font attribute replaces the whole family list rather than adding to it: "A, B" gives the
    // two families A and B, trimmed, and empty parts between commas are dropped.
    if (hasAttribute("font")) {
        font->families.clear();
        for (const QString& family : attribute("font").split(QLatin1Char(','), Qt::SkipEmptyParts))
            font->families.append(family.trimmed());
    }
    // Size and bold apply on top of the font passed in, so a <text> starts from the report
    // defaults and overrides only what it names.
    if (!readNumber("size", &font->pointSize, false) || !readFlag("bold", &font->bold))
        return false;
    // Catches an explicit size="0", which readNumber lets through as non-negative, and also an
    // inherited size that is not positive.
    if (font->pointSize <= 0)
        return fail(QStringLiteral("属性 size 应大于 0"));
    return true;
}

bool ReportTemplateReader::readReport(ReportTemplate* result)
{
    // False here means either an XML error, which message reports itself, or a document with no
    // element at all.
    if (!m_xml.readNextStartElement())
        return m_xml.hasError() ? false : fail(QStringLiteral("文件是空的"));
    if (m_xml.name() != QLatin1String("report"))
        return fail(QStringLiteral("根元素应为 <report>，而不是 <%1>").arg(m_xml.name()));
    // The root's font attributes fill m_defaultFont, which readText copies into every text before
    // reading its own font, so the root is read before any page.
    if (!allowOnly({"version", "font", "size", "bold"}) || !readFont(&m_defaultFont))
        return false;
    // A missing version is taken as acceptable; any value other than 1 fails.
    if (hasAttribute("version") && attribute("version") != QLatin1String("1"))
        return fail(QStringLiteral("不支持的模板版本 %1").arg(attribute("version")));
    // readNextStartElement returns false at </report>, ending the loop; the page count so far is
    // passed as the index for default page names.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("page"))
            return fail(QStringLiteral("<report> 中只能有 <page>，不能有 <%1>").arg(m_xml.name()));
        ReportPage page;
        if (!readPage(&page, int(result->pages().size())))
            return false;
        result->pages().append(page);
    }
    // The loop also stops on a parse error inside <report>, which must not be taken for a normal
    // end.
    if (m_xml.hasError())
        return false;
    if (result->pages().isEmpty())
        return fail(QStringLiteral("模板没有页面"));
    // Anything after the root element (a second root, stray text) is malformed too.
    while (!m_xml.atEnd())
        m_xml.readNext();
    return !m_xml.hasError();
}

bool ReportTemplateReader::readPage(ReportPage* page, int index)
{
    if (!allowOnly({"name", "orientation", "margins", "background", "backgroundVisible"}))
        return false;
    // A page without a name gets a 1-based one from its position, so the third page is page3 and
    // findPage can still reach it.
    page->name = hasAttribute("name") ? attribute("name") : QStringLiteral("page%1").arg(index + 1);
    const QString orientation = attribute("orientation");
    // Only landscape changes page->landscape; an absent or empty orientation and portrait leave it
    // as it is.
    if (orientation == QLatin1String("landscape"))
        page->landscape = true;
    else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
        return fail(QStringLiteral("属性 orientation 的值“%1”应为 portrait 或 landscape").arg(orientation));
    if (hasAttribute("margins")) {
        QList<double> values;
        // Values are separated by spaces; each must be a number from 0 to MaxNumber, and the whole
        // attribute is quoted in the message.
        for (const QString& part : attribute("margins").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double value = part.toDouble(&ok);
            if (!ok || !(value >= 0 && value <= MaxNumber))
                return fail(QStringLiteral("属性 margins 的值“%1”不是毫米数").arg(attribute("margins")));
            values.append(value);
        }
        // One value sets all four sides, so "10" gives 10 mm everywhere; four values are left top
        // right bottom, as in "10 15 10 15". Any other count fails, including an attribute of only
        // spaces, which splits into nothing.
        if (values.size() == 1)
            page->margins = QMarginsF(values[0], values[0], values[0], values[0]);
        else if (values.size() == 4)
            page->margins = QMarginsF(values[0], values[1], values[2], values[3]);
        else
            return fail(QStringLiteral("属性 margins 应为一个或四个毫米数（左 上 右 下）"));
    }
    // A relative background is resolved against the template's folder, not the working directory;
    // cleanPath folds ".." parts, and QDir::filePath keeps an absolute path as given.
    if (hasAttribute("background"))
        page->background = QDir::cleanPath(QDir(m_folder).filePath(attribute("background")));
    if (!readFlag("backgroundVisible", &page->backgroundVisible))
        return false;

    // Each single band may appear once, in any order; <data> may repeat, and sections keep
    // document order, which is the order forEachBand prints them in.
    while (m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        bool ok = false;
        if (name == QLatin1String("reportTitle"))
            ok = readBandOnce(&page->reportTitle, ReportBand::Kind::ReportTitle);
        else if (name == QLatin1String("pageHeader"))
            ok = readBandOnce(&page->pageHeader, ReportBand::Kind::PageHeader);
        else if (name == QLatin1String("reportSummary"))
            ok = readBandOnce(&page->reportSummary, ReportBand::Kind::ReportSummary);
        else if (name == QLatin1String("pageFooter"))
            ok = readBandOnce(&page->pageFooter, ReportBand::Kind::PageFooter);
        else if (name == QLatin1String("data")) {
            ReportSection section;
            ok = readSection(&section);
            page->sections.append(section);
        } else
            return fail(QStringLiteral("<page> 中不能有 <%1>").arg(name));
        if (!ok)
            return false;
    }
    return !m_xml.hasError();
}

bool ReportTemplateReader::readSection(ReportSection* section)
{
    if (!allowOnly({"dataset"}))
        return false;
    section->dataset = attribute("dataset");
    if (section->dataset.isEmpty())
        return fail(QStringLiteral("<data> 缺少属性 dataset"));
    // The position of <data> is saved now, because checks that can only run after its children are
    // read would otherwise point at its end tag.
    const qint64 line = m_xml.lineNumber();
    const qint64 column = m_xml.columnNumber();
    // The master band is read into a local optional so readBandOnce can catch a second
    // <masterData> the same way as for the other bands.
    std::optional<ReportBand> master;
    while (m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        bool ok = false;
        // Only the groupHeader call passes the section, so only that band reads a condition into
        // section->groupCondition.
        if (name == QLatin1String("header"))
            ok = readBandOnce(&section->header, ReportBand::Kind::Header);
        else if (name == QLatin1String("groupHeader"))
            ok = readBandOnce(&section->groupHeader, ReportBand::Kind::GroupHeader, section);
        else if (name == QLatin1String("masterData"))
            ok = readBandOnce(&master, ReportBand::Kind::MasterData);
        else if (name == QLatin1String("groupFooter"))
            ok = readBandOnce(&section->groupFooter, ReportBand::Kind::GroupFooter);
        else if (name == QLatin1String("footer"))
            ok = readBandOnce(&section->footer, ReportBand::Kind::Footer);
        else
            return fail(QStringLiteral("<data> 中不能有 <%1>").arg(name));
        if (!ok)
            return false;
    }
    if (m_xml.hasError())
        return false;
    if (!master)
        return failAt(line, column, QStringLiteral("<data> 缺少 <masterData>"));
    // A group footer without a group header is refused, while a group header alone is allowed.
    if (section->groupFooter && !section->groupHeader)
        return failAt(line, column, QStringLiteral("<groupFooter> 需要与 <groupHeader> 一起使用"));
    section->masterData = *master;
    return true;
}

bool ReportTemplateReader::readBandOnce(std::optional<ReportBand>* band, ReportBand::Kind kind,
                                        ReportSection* section)
{
    // A band that is already filled means the element repeats; the message names the element the
    // reader stands on.
    if (*band)
        return fail(QStringLiteral("<%1> 只能出现一次").arg(m_xml.name()));
    // Reads into a local band so *band stays empty when the band fails.
    ReportBand read;
    if (!readBand(&read, kind, section))
        return false;
    *band = read;
    return true;
}

bool ReportTemplateReader::readBand(ReportBand* band, ReportBand::Kind kind, ReportSection* section)
{
    band->kind = kind;
    // Only Header and GroupHeader accept reprint; for every other kind allowOnly rejects it, so
    // readFlag below finds nothing and reprint keeps its default.
    const bool reprintable = kind == ReportBand::Kind::Header || kind == ReportBand::Kind::GroupHeader;
    if (section) {
        if (!allowOnly({"height", "reprint", "condition"}))
            return false;
        QString error;
        // A condition that does not parse fails here at load time, and the parser's own message is
        // appended.
        section->groupCondition = ReportExpression::parse(attribute("condition"), &error);
        if (!section->groupCondition.isValid())
            return fail(QStringLiteral("分组条件 condition 有错误：%1").arg(error));
    } else if (!(reprintable ? allowOnly({"height", "reprint"}) : allowOnly({"height"}))) {
        return false;
    }
    // height is required on every band; reprint is optional.
    if (!readNumber("height", &band->height, true) || !readFlag("reprint", &band->reprint))
        return false;
    // Texts and lines keep document order within the band; any other child element fails.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("text")) {
            ReportText text;
            if (!readText(&text))
                return false;
            band->texts.append(text);
        } else if (m_xml.name() == QLatin1String("line")) {
            ReportLine line;
            if (!readLine(&line))
                return false;
            band->lines.append(line);
        } else {
            return fail(QStringLiteral("带区中只能有 <text> 和 <line>，不能有 <%1>").arg(m_xml.name()));
        }
    }
    return !m_xml.hasError();
}

bool ReportTemplateReader::readText(ReportText* text)
{
    if (!allowOnly({"name", "left", "top", "width", "height", "font", "size", "bold", "align", "valign",
                    "frame", "frameStyle", "frameWidth", "fill", "format", "wordWrap"}))
        return false;
    // The position of <text> is kept for errors in its content, because readElementText moves the
    // reader to the end tag before the content can be parsed.
    const qint64 line = m_xml.lineNumber();
    const qint64 column = m_xml.columnNumber();
    text->name = attribute("name");
    // Names are optional, but a name must be unique in the whole template, ignoring case: m_names
    // holds lower-cased names across all pages, which matches the case-insensitive findText. So
    // "Total" after "total" fails.
    if (!text->name.isEmpty()) {
        if (m_names.contains(text->name.toLower()))
            return fail(QStringLiteral("名称 %1 重复").arg(text->name));
        m_names.insert(text->name.toLower());
    }
    double left = 0, top = 0, width = 0, height = 0;
    // All four of left, top, width and height are required, in millimetres from 0 to MaxNumber; a
    // zero width or height passes.
    if (!readNumber("left", &left, true) || !readNumber("top", &top, true) ||
        !readNumber("width", &width, true) || !readNumber("height", &height, true))
        return false;
    text->rect = QRectF(left, top, width, height);
    // Starts from the report's default font so readFont overrides only the attributes this text
    // gives.
    text->font = m_defaultFont;
    if (!readFont(&text->font))
        return false;
    // frameWidth is optional and keeps the frame's default width when absent.
    if (!readFlag("wordWrap", &text->wordWrap) || !readPenStyle("frameStyle", &text->frame.style) ||
        !readNumber("frameWidth", &text->frame.width, false))
        return false;
    if (hasAttribute("fill")) {
        // QColor::fromString accepts forms such as "#rrggbb" and SVG colour names; anything it
        // cannot read gives an invalid colour and fails.
        text->fill = QColor::fromString(attribute("fill"));
        if (!text->fill.isValid())
            return fail(QStringLiteral("属性 fill 的值“%1”不是颜色").arg(attribute("fill")));
    }

    // Horizontal alignment defaults to left and vertical to centre; the explicit words left and
    // center are also accepted, and any other word fails.
    Qt::Alignment horizontal = Qt::AlignLeft;
    const QString align = attribute("align");
    if (align == QLatin1String("center"))
        horizontal = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        horizontal = Qt::AlignRight;
    else if (!align.isEmpty() && align != QLatin1String("left"))
        return fail(QStringLiteral("属性 align 的值“%1”应为 left、center 或 right").arg(align));
    Qt::Alignment vertical = Qt::AlignVCenter;
    const QString valign = attribute("valign");
    if (valign == QLatin1String("top"))
        vertical = Qt::AlignTop;
    else if (valign == QLatin1String("bottom"))
        vertical = Qt::AlignBottom;
    else if (!valign.isEmpty() && valign != QLatin1String("center"))
        return fail(QStringLiteral("属性 valign 的值“%1”应为 top、center 或 bottom").arg(valign));
    text->alignment = horizontal | vertical;

    // frame lists sides separated by spaces, ORed together: "left bottom" sets two sides, "all"
    // sets every side, and an absent frame adds none.
    for (const QString& side : attribute("frame").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (side == QLatin1String("all"))
            text->frame.sides |= ReportFrame::All;
        else if (side == QLatin1String("left"))
            text->frame.sides |= ReportFrame::Left;
        else if (side == QLatin1String("top"))
            text->frame.sides |= ReportFrame::Top;
        else if (side == QLatin1String("right"))
            text->frame.sides |= ReportFrame::Right;
        else if (side == QLatin1String("bottom"))
            text->frame.sides |= ReportFrame::Bottom;
        else
            return fail(QStringLiteral("属性 frame 中的“%1”应为 all、left、top、right 或 bottom").arg(side));
    }
    if (!ReportFormat::parse(attribute("format"), &text->format))
        return fail(QStringLiteral("显示格式“%1”无效").arg(attribute("format")));

    // readElementText reads all text up to </text> and leaves the reader on the end tag; in its
    // default mode a child element stops it with UnexpectedElementError, which is reported here in
    // plain words.
    const QString source = m_xml.readElementText();
    if (m_xml.error() == QXmlStreamReader::UnexpectedElementError)
        return fail(QStringLiteral("<text> 中不能有元素"));
    if (m_xml.hasError())
        return false;
    QString error;
    // The content is split into literal text and [expressions]; a bad one is reported at the
    // <text> start saved above.
    if (!ReportTextTemplate::parse(source, &text->content, &error))
        return failAt(line, column, error);
    return true;
}

bool ReportTemplateReader::readLine(ReportLine* line)
{
    if (!allowOnly({"x1", "y1", "x2", "y2", "style", "width"}))
        return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // All four end points are required; style and width are optional and keep ReportLine's
    // defaults.
    if (!readNumber("x1", &x1, true) || !readNumber("y1", &y1, true) || !readNumber("x2", &x2, true) ||
        !readNumber("y2", &y2, true) || !readPenStyle("style", &line->style) ||
        !readNumber("width", &line->width, false))
        return false;
    line->line = QLineF(x1, y1, x2, y2);
    // <line> must be empty: a child element fails, and otherwise readNextStartElement stops at
    // </line>, leaving the reader there for readBand's loop.
    if (m_xml.readNextStartElement())
        return fail(QStringLiteral("<line> 中不能有元素"));
    return !m_xml.hasError();
}
