#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a diary document as Rich Text Format that word processors open with the same look.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument& document);
};
