/*
 * Forwards writing to a one-use RtfDocumentWriter for the document.
 */
#include "RtfWriter.h"

#include "RtfDocumentWriter.h"

QByteArray RtfWriter::write(const QTextDocument& document)
{
    return RtfDocumentWriter(document).write();
}
