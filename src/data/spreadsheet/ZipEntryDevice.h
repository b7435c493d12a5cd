#pragma once

#include <QIODevice>

struct zip;
struct zip_file;

// One entry of an open zip archive as a sequential read-only device, so that
// QXmlStreamReader can pull a large sheet part in chunks instead of all at once.
class ZipEntryDevice : public QIODevice
{
public:
    // Opens the entry named name (case-insensitive) of archive; isOpen() tells whether it exists.
    ZipEntryDevice(zip* archive, const QString& name);
    ~ZipEntryDevice() override;

    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    zip_file* m_file = nullptr;
};
