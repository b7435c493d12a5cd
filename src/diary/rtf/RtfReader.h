#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads a diary document from Rich Text Format, as this program and other editors write it.
class RtfReader
{
public:
    // Fills document from rtf. On failure returns false, sets *error to a text fit for the user and
    // leaves document empty.
    static bool read(const QByteArray& rtf, QTextDocument& document, QString* error);
};
