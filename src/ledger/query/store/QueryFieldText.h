#pragma once

#include <QString>

// How the advanced query's text fields take a value picked from their pop-up list, and which
// part of a field one value is, so that one key press removes it.
namespace QueryFieldText {

// The field after picking value: unchanged when it holds the value already, otherwise the value
// and ";" added, after a ";" when the typed text ends without one. A value that would be cut at a
// ";" or a blank, or that begins with a double quote, goes in double quotes.
QString withPick(const QString& text, const QString& value);

struct Span
{
    int start = 0;
    int length = 0;
};
// The value around the caret: from just after the ";" before it (or the start) up to and
// including the first ";" after it (or the end).
Span valueAround(const QString& text, int caret);

} // namespace QueryFieldText
