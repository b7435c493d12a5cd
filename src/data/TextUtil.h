#pragma once

#include <QString>
#include <QStringList>

// The decimal digits of a caption such as "2015年" or "3月", in order; "0" when it has none.
QString captionDigits(const QString& caption);

// Splits text at the delimiter; blanks and control characters also end a piece, a piece in
// double quotes is taken whole (a doubled quote inside stands for one), empty pieces are dropped.
QStringList splitText(const QString& text, QChar delimiter);
