#pragma once

#include <QSyntaxHighlighter>

// Shows the web addresses of a document as links. It only paints: the document's text and
// formats stay as they are, so nothing of it is saved and it never marks a document changed.
class LinkHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit LinkHighlighter(QTextDocument* document);

    // The address in text that covers the character at position, or an empty text.
    static QString addressAt(const QString& text, int position);

protected:
    void highlightBlock(const QString& text) override;
};
