/*
 * Wraps a libxlsxwriter workbook with one worksheet and three formats created up front: bold,
 * two-decimal money and a year/month/day date. Every write is skipped while there is no sheet,
 * which is the case when the workbook or sheet could not be created and after close. close writes
 * the file once, and the destructor calls it when the caller did not.
 */
#include "data/spreadsheet/SpreadsheetWriter.h"

#include <QFile>
#include <xlsxwriter.h>

SpreadsheetWriter::SpreadsheetWriter(const QString& path, const QString& sheetName)
{
    // QFile::encodeName gives the path in the local 8-bit file-name encoding.
    m_book = workbook_new(QFile::encodeName(path).constData());
    if (!m_book) {
        m_error = QStringLiteral("cannot create %1").arg(path);
        return;
    }
    m_sheet = workbook_add_worksheet(m_book, sheetName.toUtf8().constData());
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
    m_money = workbook_add_format(m_book);
    format_set_num_format(m_money, "#,##0.00");
    m_date = workbook_add_format(m_book);
    format_set_num_format(m_date, "yyyy/m/d");
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    if (m_book)
        close();
}

void SpreadsheetWriter::writeTitle(int row, int column, const QString& text)
{
    if (m_sheet)
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), m_bold);
}

void SpreadsheetWriter::writeText(int row, int column, const QString& text)
{
    // An empty text writes nothing, so the cell stays blank.
    if (m_sheet && !text.isEmpty())
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), nullptr);
}

void SpreadsheetWriter::writeNumber(int row, int column, double value)
{
    if (m_sheet)
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
}

void SpreadsheetWriter::writeMoney(int row, int column, double value)
{
    if (m_sheet)
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, m_money);
}

void SpreadsheetWriter::writeDate(int row, int column, const QDate& date)
{
    // An invalid date leaves the cell empty.
    if (!m_sheet || !date.isValid())
        return;
    // All time fields are zero, so the cell holds a whole day shown with the m_date format.
    lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0.0};
    worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &dt, m_date);
}

void SpreadsheetWriter::setColumnWidth(int column, double width)
{
    if (m_sheet)
        worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

bool SpreadsheetWriter::close()
{
    // A second close, or one after a failed constructor, writes nothing and reports success only
    // when no error has been recorded.
    if (!m_book)
        return m_error.isEmpty();
    const lxw_error result = workbook_close(m_book);
    // The handles are cleared whatever the result, so the workbook is never used again after
    // workbook_close and later writes do nothing.
    m_book = nullptr;
    m_sheet = nullptr;
    if (result != LXW_NO_ERROR) {
        m_error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}
