/*
 * Builds a small .xlsx package in memory as a list of part names and bytes, and writes it with
 * libzip. A reader has to follow relationships rather than fixed paths: sheets are listed in the
 * opposite order of their part names, one target is absolute and shared strings sit outside the
 * usual folder. Cells cover many types and number formats. Other helpers replace the first-listed
 * sheet's data or patch the declared size of an entry in a written zip.
 */
#include "XlsxFixture.h"

#include <QFile>
#include <QtEndian>
#include <zip.h>

namespace {

const QByteArray packageRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// Two sheets listed in the workbook in the opposite order of their part names, one target absolute.
const QByteArray workbook =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:workbookPr date1904="%1"/>
<x:sheets><x:sheet name="收支" sheetId="2" rel:id="rId7"/><x:sheet name="Other" sheetId="1" rel:id="rId3"/></x:sheets>
</x:workbook>)";

// Targets resolve against xl/, except rId7, which is already absolute. rId10 is external and has
// no part behind it.
const QByteArray workbookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings/shared.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.com/" TargetMode="External"/>
</Relationships>)";

// Entry 1 is rich text whose two runs join to 买 "菜" 10%, keeping the space marked preserve, with
// the rPh text outside the runs. Entry 2 is an empty string.
const QByteArray sharedStrings =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>日期</t></si>
<si><r><rPr><b/></rPr><t xml:space="preserve">买 </t></r><r><t>"菜" 10%</t></r><rPh sb="0" eb="1"><t>mai</t></rPh></si>
<si><t/></si>
</sst>)";

// Style indexes: 0 general, 1 built-in date (14), 2 custom Chinese date, 3 date and time (22),
// 4 time (20), 5 elapsed hours, 6 percent, 7 custom with a quoted "d" that is no date.
const QByteArray styles =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3">
<numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>
<numFmt numFmtId="165" formatCode="[h]:mm"/>
<numFmt numFmtId="166" formatCode="0.00&quot; pcs/day&quot;;[Red]\-0.00"/>
</numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="8">
<xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="22"/>
<xf numFmtId="20"/><xf numFmtId="165"/><xf numFmtId="10"/><xf numFmtId="166"/>
</cellXfs>
</styleSheet>)";

// Row 3 is absent, and row 4's cells carry no r attribute, so their columns follow from order. Row
// 5 holds a formula string with a cached value, a boolean, an error, an ISO date and an exponent
// number. A6 is styled but empty.
const QByteArray firstSheet =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="inlineStr"><is><t>内联</t></is></c></row>
<row r="2"><c r="A2" s="1"><v>45366</v></c><c r="B2" t="s"><v>1</v></c><c r="C2" s="2"><v>45366.75</v></c><c r="D2" t="s"><v>2</v></c></row>
<row r="4"><c s="3"><v>45366.75</v></c><c s="4"><v>0.5</v></c><c s="5"><v>1.25</v></c><c s="6"><v>0.125</v></c><c s="7"><v>-3</v></c></row>
<row r="5"><c r="A5" t="str"><f>A1&amp;"x"</f><v>日期x</v></c><c r="B5" t="b"><v>1</v></c><c r="C5" t="e"><v>#DIV/0!</v></c><c r="D5" t="d"><v>2024-03-15</v></c><c r="E5"><v>1.5E3</v></c></row>
<row r="6"><c r="A6" s="1"/><c r="B6" t="inlineStr"><is><t></t></is></c></row>
</sheetData></worksheet>)";

// Stored as sheet1.xml and listed second as Other. Its only cell is B1 = 7.
const QByteArray secondSheet =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="B1"><v>7</v></c></row>
</sheetData></worksheet>)";

} // namespace

// Packs the given parts into a zip file, the way a spreadsheet program lays out an .xlsx.
bool writeZip(const QString& path, const XlsxParts& parts)
{
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : parts) {
        // With freep 0, libzip neither copies nor frees the bytes and reads them at zip_close, so
        // parts must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            // zip_discard drops the archive without writing it.
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

XlsxParts xlsxFixtureParts(bool date1904)
{
    // Order matters, because xlsxWithSheetData replaces index 5, the sheet2.xml part that the
    // workbook lists first as 收支.
    return {{QStringLiteral("_rels/.rels"), packageRels},
            {QStringLiteral("xl/workbook.xml"), QString::fromUtf8(workbook).arg(date1904 ? 1 : 0).toUtf8()},
            {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
            {QStringLiteral("xl/strings/shared.xml"), sharedStrings},
            {QStringLiteral("xl/styles.xml"), styles},
            {QStringLiteral("xl/worksheets/sheet2.xml"), firstSheet},
            {QStringLiteral("xl/worksheets/sheet1.xml"), secondSheet}};
}

QByteArray xlsxPackageRelationships()
{
    return packageRels;
}

// Overwrites the uncompressed-size field of the named entry in both its local header and its
// central directory record, leaving the data alone. Returns false if the file cannot be opened or
// either record is not found.
bool declareZipEntrySize(const QString& path, const QString& name, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray entry = name.toUtf8();
    // Signature, offset of the size field, offset of the name length, offset of the name.
    const struct
    {
        QByteArray signature;
        int sizeAt;
        int nameLengthAt;
        int nameAt;
    } headers[] = {{QByteArray("PK\x03\x04"), 22, 26, 30}, {QByteArray("PK\x01\x02"), 24, 28, 46}};
    for (const auto& header : headers) {
        bool found = false;
        for (qsizetype at = bytes.indexOf(header.signature); at >= 0 && !found;
             at = bytes.indexOf(header.signature, at + 1)) {
            const quint16 nameLength =
                qFromLittleEndian<quint16>(bytes.constData() + at + header.nameLengthAt);
            // The signature bytes can also occur inside data, so a hit counts only when the name
            // stored after it equals the entry. Only the first match of each kind is patched.
            if (bytes.mid(at + header.nameAt, nameLength) != entry)
                continue;
            qToLittleEndian<quint32>(size, bytes.data() + at + header.sizeAt);
            found = true;
        }
        if (!found)
            return false;
    }
    // The buffer keeps its length, so writing it back from offset 0 rewrites the file in place.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

XlsxParts xlsxWithSheetData(const QByteArray& rows)
{
    XlsxParts parts = xlsxFixtureParts(false);
    // The dimension claims the whole range A1:XFD1048576, whatever rows are passed.
    parts[5].second = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                      "<dimension ref=\"A1:XFD1048576\"/><sheetData>" +
                      rows + "</sheetData></worksheet>";
    return parts;
}
