#pragma once

#include <QDate>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Writes one .xlsx workbook: numbers as numbers, dates as dates, money with two
// decimals, titles in bold. Cells are addressed from row 0, column 0.
class SpreadsheetWriter
{
public:
    explicit SpreadsheetWriter(const QString& path, const QString& sheetName = QStringLiteral("Sheet1"));
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    bool isOpen() const { return m_sheet != nullptr; }

    void writeTitle(int row, int column, const QString& text);
    void writeText(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value);
    void writeMoney(int row, int column, double value);
    void writeDate(int row, int column, const QDate& date);
    // Width in characters.
    void setColumnWidth(int column, double width);

    // Writes the file; false with error() when it cannot be written.
    bool close();
    QString error() const { return m_error; }

private:
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_money = nullptr;
    lxw_format* m_date = nullptr;
    QString m_error;
};
