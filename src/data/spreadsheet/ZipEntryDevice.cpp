#include "data/spreadsheet/ZipEntryDevice.h"

#include <zip.h>

ZipEntryDevice::ZipEntryDevice(zip* archive, const QString& name)
{
    m_file = zip_fopen(archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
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
    if (!m_file)
        return -1;
    const zip_int64_t read = zip_fread(m_file, data, zip_uint64_t(maxSize));
    if (read < 0)
        setErrorString(QString::fromUtf8(zip_file_strerror(m_file)));
    return read;
}

qint64 ZipEntryDevice::writeData(const char*, qint64)
{
    return -1;
}
