/*
 * Reads the first worksheet of an .xlsx archive into Rows, stores Rows in shouzhi, and writes Rows
 * out as a sheet. readXlsx pulls two XML entries from the zip and runs expat over the shared
 * strings first, then over the sheet. The sheet handlers look up shared-string indexes in the list
 * the first pass built, so that order is required. Between callbacks, Sheet holds the current row,
 * cell column and value text. insert and writeXlsx each work on their own from a list of Rows.
 */
#include "BareSheet.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <expat.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace BareSheet {

namespace {

// Gives an empty string if the entry is missing, cannot be opened or reads short. Expat then finds
// no root element, parse fails and readXlsx returns no rows.
std::string entry(zip_t* archive, const char* name)
{
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) != 0)
        return {};
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    std::string bytes(stat.size, '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    return read == zip_int64_t(stat.size) ? bytes : std::string();
}

// Each si element gathers the text of all its t children into one string. The position in values
// equals the shared-string index that cells refer to.
struct Strings
{
    std::vector<std::string> values;
    std::string text;
    bool inText = false;
};

void XMLCALL stringStart(void* data, const XML_Char* name, const XML_Char**)
{
    auto* s = static_cast<Strings*>(data);
    if (std::strcmp(name, "si") == 0)
        s->text.clear();
    else if (std::strcmp(name, "t") == 0)
        s->inText = true;
}

void XMLCALL stringEnd(void* data, const XML_Char* name)
{
    auto* s = static_cast<Strings*>(data);
    if (std::strcmp(name, "si") == 0)
        s->values.push_back(s->text);
    else if (std::strcmp(name, "t") == 0)
        s->inText = false;
}

void XMLCALL stringText(void* data, const XML_Char* text, int length)
{
    auto* s = static_cast<Strings*>(data);
    if (s->inText)
        s->text.append(text, std::size_t(length));
}

// column comes from a cell's reference, shared from its t="s" attribute, and inValue limits text
// collection to v elements.
struct Sheet
{
    const std::vector<std::string>* strings = nullptr;
    std::vector<Row> rows;
    Row row;
    int rowNumber = 0;
    int column = 0;
    bool shared = false;
    bool inValue = false;
    std::string value;
};

// Turns a spreadsheet day serial into 'YYYY-MM-DD'. For 45292: 45292 - 25569 = 19723 days, times
// 86400 seconds, gives 2024-01-01. UTC is used so that the local zone cannot shift the day.
std::string dateOfSerial(double serial)
{
    // Serial 25569 is 1970-01-01.
    const std::time_t seconds = std::time_t((serial - 25569.0) * 86400.0);
    std::tm day{};
    gmtime_r(&seconds, &day);
    // Ten characters for YYYY-MM-DD plus the terminating NUL.
    char text[11];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

void XMLCALL sheetStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* s = static_cast<Sheet*>(data);
    // Each row starts from a fresh Row. Its r attribute gives the row number, which stays 0 when
    // that attribute is absent.
    if (std::strcmp(name, "row") == 0) {
        s->row = Row();
        s->rowNumber = 0;
        for (int i = 0; attributes[i]; i += 2) {
            if (std::strcmp(attributes[i], "r") == 0)
                s->rowNumber = std::atoi(attributes[i + 1]);
        }
    } else if (std::strcmp(name, "c") == 0) {
        s->shared = false;
        s->column = 0;
        for (int i = 0; attributes[i]; i += 2) {
            // The first letter of the reference gives the column index: 'C5' becomes 2.
            if (std::strcmp(attributes[i], "r") == 0)
                s->column = attributes[i + 1][0] - 'A';
            else if (std::strcmp(attributes[i], "t") == 0)
                s->shared = std::strcmp(attributes[i + 1], "s") == 0;
        }
    } else if (std::strcmp(name, "v") == 0) {
        s->inValue = true;
        s->value.clear();
    }
}

void XMLCALL sheetEnd(void* data, const XML_Char* name)
{
    auto* s = static_cast<Sheet*>(data);
    if (std::strcmp(name, "v") == 0) {
        s->inValue = false;
        // For a shared cell, the value is an index into the strings: '3' picks the fourth one.
        const std::string text =
            s->shared ? s->strings->at(std::size_t(std::atoi(s->value.c_str()))) : s->value;
        Row& r = s->row;
        switch (s->column) {
        case 0:
            r.date = dateOfSerial(std::strtod(text.c_str(), nullptr));
            break;
        case 1:
            r.people = text;
            break;
        case 2:
            r.method = text;
            break;
        case 3:
            r.category = text;
            break;
        case 4:
            r.item = text;
            break;
        case 5:
            r.sign = text;
            break;
        case 6:
            r.price = std::strtod(text.c_str(), nullptr);
            break;
        case 7:
            r.quantity = std::strtod(text.c_str(), nullptr);
            break;
        case 8:
            r.note = text;
            break;
        default:
            break;
        }
    } else if (std::strcmp(name, "row") == 0 && s->rowNumber > 1) {
        s->rows.push_back(std::move(s->row));
    }
}

void XMLCALL sheetText(void* data, const XML_Char* text, int length)
{
    auto* s = static_cast<Sheet*>(data);
    if (s->inValue)
        s->value.append(text, std::size_t(length));
}

// Parses the whole document in one final call and frees the parser before returning.
bool parse(const std::string& xml, void* data, XML_StartElementHandler start, XML_EndElementHandler end,
           XML_CharacterDataHandler text)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, data);
    XML_SetElementHandler(parser, start, end);
    XML_SetCharacterDataHandler(parser, text);
    const bool ok = XML_Parse(parser, xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

} // namespace

std::vector<Row> readXlsx(const std::string& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    Strings strings;
    Sheet sheet;
    sheet.strings = &strings.values;
    // Because of &&, the sheet is parsed only after the shared strings succeeded.
    const bool ok =
        parse(entry(archive, "xl/sharedStrings.xml"), &strings, stringStart, stringEnd, stringText) &&
        parse(entry(archive, "xl/worksheets/sheet1.xml"), &sheet, sheetStart, sheetEnd, sheetText);
    zip_close(archive);
    return ok ? std::move(sheet.rows) : std::vector<Row>();
}

bool insert(sqlite3* db, const std::vector<Row>& rows, int book)
{
    // BEGIN IMMEDIATE takes the write lock up front, so a lock failure returns false before any
    // insert.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, "
                                 "shuliang, beizhu, zhangtao, zjia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 -1, &statement, nullptr) == SQLITE_OK;
    // The loop stops at the first failed step. The reset lets the same statement run again with
    // new bindings.
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        const Row& r = rows[i];
        sqlite3_bind_text(statement, 1, r.sign.c_str(), int(r.sign.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, r.date.c_str(), int(r.date.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, r.people.c_str(), int(r.people.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 4, r.method.c_str(), int(r.method.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 5, r.category.c_str(), int(r.category.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 6, r.item.c_str(), int(r.item.size()), SQLITE_STATIC);
        sqlite3_bind_double(statement, 7, r.price);
        sqlite3_bind_double(statement, 8, r.quantity);
        sqlite3_bind_text(statement, 9, r.note.c_str(), int(r.note.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 10, book);
        // zjia is stored as price*quantity.
        sqlite3_bind_double(statement, 11, r.price * r.quantity);
        ok = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    // Rolling back keeps a failed import from leaving part of the rows behind.
    if (!ok) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool writeXlsx(const std::string& path, const std::vector<Row>& rows, const char* bookName)
{
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy/m/d");
    const char* titles[] = {"帐套", "日期",       "人员", "收支方式",   "类别", "项目",
                            "标记", "单价（元）", "数量", "总价（元）", "备注"};
    for (int c = 0; c < 11; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], bold);
    double income = 0;
    double expenditure = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const lxw_row_t row = lxw_row_t(i + 1);
        // Reads the date by position: '2024-03-05' gives atoi at offsets 0, 5 and 8, that is 2024,
        // 3 and 5, since atoi stops at '-'.
        lxw_datetime day{
            std::atoi(r.date.c_str()), std::atoi(r.date.c_str() + 5), std::atoi(r.date.c_str() + 8), 0, 0, 0};
        worksheet_write_string(sheet, row, 0, bookName, nullptr);
        worksheet_write_datetime(sheet, row, 1, &day, date);
        worksheet_write_string(sheet, row, 2, r.people.c_str(), nullptr);
        worksheet_write_string(sheet, row, 3, r.method.c_str(), nullptr);
        worksheet_write_string(sheet, row, 4, r.category.c_str(), nullptr);
        worksheet_write_string(sheet, row, 5, r.item.c_str(), nullptr);
        worksheet_write_string(sheet, row, 6, r.sign.c_str(), nullptr);
        worksheet_write_number(sheet, row, 7, r.price, money);
        worksheet_write_number(sheet, row, 8, r.quantity, nullptr);
        worksheet_write_number(sheet, row, 9, r.price * r.quantity, money);
        // An empty note leaves its cell blank.
        if (!r.note.empty())
            worksheet_write_string(sheet, row, 10, r.note.c_str(), nullptr);
        (r.sign == "+" ? income : expenditure) += r.price * r.quantity;
    }
    // The three footer rows follow the data: with 3 rows, they land on row indexes 4, 5 and 6,
    // carrying income, expenditure and their difference in column J, with the sign marks in column
    // G.
    const lxw_row_t footer = lxw_row_t(rows.size() + 1);
    worksheet_write_string(sheet, footer, 6, "+", nullptr);
    worksheet_write_number(sheet, footer, 9, income, money);
    worksheet_write_string(sheet, footer + 1, 5, "合计", nullptr);
    worksheet_write_string(sheet, footer + 1, 6, "-", nullptr);
    worksheet_write_number(sheet, footer + 1, 9, expenditure, money);
    worksheet_write_string(sheet, footer + 2, 6, "=", nullptr);
    worksheet_write_number(sheet, footer + 2, 9, income - expenditure, money);
    // The file is written when the workbook closes, so the close result is the function's result.
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace BareSheet
