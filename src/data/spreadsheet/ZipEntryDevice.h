#pragma once

#include <QIODevice>

struct zip;
struct zip_file;

// One entry of an open zip archive as a sequential read-only device, so that
// QXmlStreamReader can pull a large sheet part in chunks instead of all at once.
// It gives at most limit bytes: the size the archive declares is not trusted, the
// inflated bytes are counted, and reading stops with tooLarge() set beyond the limit.
class ZipEntryDevice : public QIODevice
{
public:
    // Opens the entry named name (case-insensitive) of archive; isOpen() tells whether it exists.
    ZipEntryDevice(zip* archive, const QString& name, qint64 limit);
    ~ZipEntryDevice() override;

    bool isSequential() const override { return true; }
    void close() override;
    // Whether the entry holds, or declares, more than the limit.
    bool tooLarge() const { return m_tooLarge; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    zip_file* m_file = nullptr;
    qint64 m_limit = 0;
    qint64 m_delivered = 0;
    bool m_tooLarge = false;
};
