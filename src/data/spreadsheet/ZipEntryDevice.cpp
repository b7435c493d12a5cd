/*
 * Presents one libzip entry as a sequential, read-only QIODevice that never delivers more than a
 * byte limit. The constructor opens the entry, and marks it too large if its declared size is
 * already over the limit. readData counts the inflated bytes it hands out and fails every read
 * once that count would pass the limit. Closing releases the libzip handle.
 */
#include "data/spreadsheet/ZipEntryDevice.h"

#include <zip.h>

ZipEntryDevice::ZipEntryDevice(zip* archive, const QString& name, qint64 limit) : m_limit(limit)
{
    const QByteArray entry = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A declared size over the limit fails the device before any byte is read; an entry that
    // declares no size is caught later by the count in readData.
    if (zip_stat(archive, entry.constData(), ZIP_FL_NOCASE, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > zip_uint64_t(limit))
        m_tooLarge = true;
    m_file = zip_fopen(archive, entry.constData(), ZIP_FL_NOCASE);
    if (m_file)
        QIODevice::open(QIODevice::ReadOnly);
}

ZipEntryDevice::~ZipEntryDevice()
{
    ZipEntryDevice::close();
}

void ZipEntryDevice::close()
{
    if (m_file) {
        zip_fclose(m_file);
        m_file = nullptr;
    }
    QIODevice::close();
}

qint64 ZipEntryDevice::readData(char* data, qint64 maxSize)
{
    if (!m_file || m_tooLarge)
        return -1;
    // One byte past the limit is asked for, so that an entry of exactly the limit still reads.
    const qint64 wanted = qMin(maxSize, m_limit - m_delivered + 1);
    const zip_int64_t read = zip_fread(m_file, data, zip_uint64_t(wanted));
    if (read < 0) {
        setErrorString(QString::fromUtf8(zip_file_strerror(m_file)));
        return -1;
    }
    // Example: with limit 100 and 100 bytes delivered, the request above asks for 1 byte; if one
    // arrives, 101 > 100, so the entry is too large and that chunk is not passed on.
    if (m_delivered + read > m_limit) {
        m_tooLarge = true;
        return -1;
    }
    m_delivered += read;
    return read;
}

qint64 ZipEntryDevice::writeData(const char*, qint64)
{
    return -1;
}
