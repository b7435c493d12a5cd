#pragma once

#include <QByteArray>
#include <QList>

// FreeXL reads damaged workbooks beyond its buffers, and some such files crash it (found by
// fuzzing). It therefore runs in a child process forked for each read: a bad file can end that
// child, never the program. The child only calls FreeXL and writes what it found to a pipe.
namespace FreeXlChild {

enum class Outcome
{
    Read,
    NotAWorkbook,
    NoSuchSheet,
    // The child died or wrote something unreadable: the file made FreeXL fail.
    Crashed,
};

struct Cell
{
    unsigned int row = 0;
    unsigned short column = 0;
    // FreeXL's cell type (FREEXL_CELL_...).
    unsigned char type = 0;
    qint64 integer = 0;
    double number = 0;
    // Texts, dates and times as FreeXL gives them.
    QByteArray text;
};

Outcome read(const QByteArray& path, int sheetIndex, QList<Cell>* cells);

} // namespace FreeXlChild
