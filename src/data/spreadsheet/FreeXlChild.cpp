/*
 * Reads one worksheet of an .xls workbook by forking a child process that runs FreeXL and streams
 * every non-empty cell back over a pipe, then decoding that stream in the parent. runChild sends a
 * status byte, then each cell as type, row, column and value, then an end marker, all through
 * PipeWriter. read gathers every byte, reaps the child and hands the bytes to parse, which
 * rebuilds Cell values through Reader. A short stream, a nonzero exit or death by a signal all
 * become Outcome::Crashed, and cells is left empty for any outcome but Read.
 */
#include "data/spreadsheet/FreeXlChild.h"

#include "data/spreadsheet/SheetLimits.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace FreeXlChild {

namespace {

// What the child writes: one status byte, then for each cell its type (never 0xff), row, column
// and value, then 0xff.
constexpr unsigned char statusRead = 0;
constexpr unsigned char statusNotAWorkbook = 1;
constexpr unsigned char statusNoSuchSheet = 2;
// parse compares each type byte against this marker before reading a cell, so the marker must
// differ from every FreeXL type.
constexpr unsigned char endOfCells = 0xff;

// Buffered writes to the pipe with write(2) only: after fork() the child calls nothing but
// FreeXL and the C library.
class PipeWriter
{
public:
    explicit PipeWriter(int fd) : m_fd(fd) {}

    void put(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            // Copies as much as fits in the free tail of the buffer and flushes when it is full,
            // so a put larger than 64 KiB goes out in several writes.
            const size_t part = std::min(size, sizeof(m_buffer) - m_used);
            std::memcpy(m_buffer + m_used, bytes, part);
            m_used += part;
            bytes += part;
            size -= part;
            if (m_used == sizeof(m_buffer))
                flush();
        }
    }

    void flush()
    {
        size_t done = 0;
        while (done < m_used) {
            // A write interrupted by a signal is retried; a failed or zero-byte write ends the
            // child with exit code 3, which read turns into Crashed because it accepts only code
            // 0.
            const ssize_t written = ::write(m_fd, m_buffer + done, m_used - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                ::_exit(3);
            // A partial write advances done, so the loop sends what is left.
            done += size_t(written);
        }
        m_used = 0;
    }

private:
    int m_fd;
    unsigned char m_buffer[65536];
    size_t m_used = 0;
};

// Runs only in the forked child and never returns: every path ends in _exit, which skips the
// atexit handlers and static destructors the child inherited from the parent.
[[noreturn]] void runChild(const char* path, int sheetIndex, int fd)
{
    PipeWriter out(fd);
    const void* handle = nullptr;
    // A file FreeXL cannot open is answered with a status byte and exit code 0, so the parent
    // reports NotAWorkbook rather than Crashed.
    if (freexl_open(path, &handle) != FREEXL_OK) {
        out.put(&statusNotAWorkbook, 1);
        out.flush();
        ::_exit(0);
    }
    unsigned int sheets = 0;
    // If the query fails, sheets stays 0 and every index is refused as NoSuchSheet.
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    // The range is checked before the narrowing cast, so a negative or too large index never
    // reaches FreeXL.
    if (sheetIndex < 0 || unsigned(sheetIndex) >= sheets ||
        freexl_select_active_worksheet(handle, (unsigned short)sheetIndex) != FREEXL_OK) {
        out.put(&statusNoSuchSheet, 1);
        out.flush();
        ::_exit(0);
    }
    out.put(&statusRead, 1);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    // Dimensions left at 0 by a failed call give an empty but successful read.
    freexl_worksheet_dimensions(handle, &rowCount, &columnCount);
    for (unsigned int r = 0; r < rowCount; ++r) {
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            // Unreadable and empty cells are skipped, so only cells that hold something cross the
            // pipe.
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK || cell.type == FREEXL_CELL_NULL)
                continue;
            const auto type = static_cast<unsigned char>(cell.type);
            out.put(&type, 1);
            // Row and column go out in their native sizes and byte order; parse reads them into
            // Cell fields of the same types, unsigned int and unsigned short.
            out.put(&r, sizeof r);
            out.put(&c, sizeof c);
            if (cell.type == FREEXL_CELL_INT) {
                // Widened to qint64 so the value has the fixed size parse expects for
                // Cell::integer.
                const qint64 value = cell.value.int_value;
                out.put(&value, sizeof value);
            } else if (cell.type == FREEXL_CELL_DOUBLE) {
                out.put(&cell.value.double_value, sizeof cell.value.double_value);
            } else {
                // Every other type, texts, dates and times included, is sent as a 32-bit length
                // followed by the bytes without a terminator; a null text goes as length 0.
                const char* text = cell.value.text_value ? cell.value.text_value : "";
                const quint32 length = quint32(std::strlen(text));
                out.put(&length, sizeof length);
                out.put(text, length);
            }
        }
    }
    out.put(&endOfCells, 1);
    out.flush();
    ::_exit(0);
}

// Cursor over the received bytes; each take checks the remaining size first, so truncated data
// yields false instead of reading past the end. It holds a reference, so the data must outlive it.
class Reader
{
public:
    explicit Reader(const QByteArray& data) : m_data(data) {}

    template <typename T> bool take(T* value)
    {
        if (m_at + qsizetype(sizeof(T)) > m_data.size())
            return false;
        std::memcpy(value, m_data.constData() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }

    bool takeText(quint32 length, QByteArray* text)
    {
        if (m_at + qsizetype(length) > m_data.size())
            return false;
        *text = m_data.mid(m_at, length);
        m_at += length;
        return true;
    }

private:
    const QByteArray& m_data;
    qsizetype m_at = 0;
};

// Decodes the stream runChild wrote; a byte missing before the end marker means the child died
// mid-write and is reported as Crashed. Any status byte other than the two refusals is taken as a
// successful read.
Outcome parse(const QByteArray& data, QList<Cell>* cells)
{
    Reader in(data);
    unsigned char status = 0;
    if (!in.take(&status))
        return Outcome::Crashed;
    if (status == statusNotAWorkbook)
        return Outcome::NotAWorkbook;
    if (status == statusNoSuchSheet)
        return Outcome::NoSuchSheet;
    for (;;) {
        Cell cell;
        if (!in.take(&cell.type))
            return Outcome::Crashed;
        // Reaching the end marker is the only way to return Read, so a stream cut off between two
        // cells is still caught.
        if (cell.type == endOfCells)
            return Outcome::Read;
        if (!in.take(&cell.row) || !in.take(&cell.column))
            return Outcome::Crashed;
        bool whole = true;
        if (cell.type == FREEXL_CELL_INT) {
            whole = in.take(&cell.integer);
        } else if (cell.type == FREEXL_CELL_DOUBLE) {
            whole = in.take(&cell.number);
        } else {
            quint32 length = 0;
            whole = in.take(&length) && in.takeText(length, &cell.text);
        }
        if (!whole)
            return Outcome::Crashed;
        cells->append(cell);
    }
}

} // namespace

// Forks once per call; O_CLOEXEC keeps both pipe ends out of any program a process later execs.
Outcome read(const QByteArray& path, int sheetIndex, QList<Cell>* cells)
{
    cells->clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return Outcome::Crashed;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return Outcome::Crashed;
    }
    // path.constData() stays valid in the child, whose memory is a copy of the parent's.
    if (child == 0) {
        ::close(fds[0]);
        runChild(path.constData(), sheetIndex, fds[1]);
    }
    ::close(fds[1]);
    // The parent has closed its write end, so read returns 0 once the child exits or closes the
    // pipe, which ends the loop.
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        data.append(buffer, got);
        // More cells than any sheet within the readers' limits: damage, not data.
        if (data.size() > SheetLimits::MaxPartBytes) {
            ::kill(child, SIGKILL);
            // The killed child dies by a signal, so the check after waitpid reports Crashed.
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    // waitpid is retried when a signal interrupts it; reaping the child also keeps it from staying
    // behind as a zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a normal exit with code 0 counts; exit code 3 from a failed pipe write or a crash
    // inside FreeXL becomes Crashed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Outcome::Crashed;
    const Outcome outcome = parse(data, cells);
    // parse may have appended cells before failing; dropping them means callers get either the
    // whole sheet or nothing.
    if (outcome != Outcome::Read)
        cells->clear();
    return outcome;
}

} // namespace FreeXlChild
