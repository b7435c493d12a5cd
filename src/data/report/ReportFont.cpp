/*
 * Turns the stored family list, size and weight into a QFont.
 */
#include "data/report/ReportFont.h"

QFont ReportFont::toQFont() const
{
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
