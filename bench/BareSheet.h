#pragma once

#include <string>
#include <vector>

struct sqlite3;

// The spreadsheet side of the import and export benchmark done with the bare libraries: libzip and
// expat read an .xlsx sheet, the SQLite C API stores its rows, libxlsxwriter writes a sheet.
namespace BareSheet {

// One record as plain values: the date as 'YYYY-MM-DD', texts in UTF-8.
struct Row
{
    std::string date;
    std::string people;
    std::string method;
    std::string category;
    std::string item;
    std::string sign;
    double price = 0;
    double quantity = 0;
    std::string note;
};

// The rows after the header of the first sheet; column A holds date serials. Empty on failure.
std::vector<Row> readXlsx(const std::string& path);
// Inserts the rows into shouzhi of book in one transaction; false on any failure.
bool insert(sqlite3* db, const std::vector<Row>& rows, int book);
// Writes titles, rows and the three footer sums as the ledger export does; false on failure.
bool writeXlsx(const std::string& path, const std::vector<Row>& rows, const char* bookName);

} // namespace BareSheet
