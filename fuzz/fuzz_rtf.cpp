// Fuzz target: the RTF reader on any bytes fills the document or leaves it empty with a message.
#include "FuzzInput.h"
#include "diary/rtf/RtfReader.h"
#include "diary/rtf/RtfWriter.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::ensureApplication(true);
    QTextDocument document;
    QString error;
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!RtfReader::read(rtf, document, &error)) {
        if (error.isEmpty() || !document.isEmpty())
            qFatal("refused without a word, or left text behind");
        return 0;
    }
    // What was read can be written again and read back.
    QTextDocument again;
    if (!RtfReader::read(RtfWriter::write(document), again, &error))
        qFatal("cannot read its own output: %s", qPrintable(error));
    return 0;
}
