/*
 * Gathers one sheet's non-empty text items as pointers, sorts them by the top and then the left
 * edge of their boxes, and returns their texts in that order.
 */
#include "data/report/PreparedReport.h"

#include <algorithm>

QStringList PreparedReport::texts(int page) const
{
    QList<const PreparedItem*> items;
    for (const PreparedItem& item : pages.at(page).items) {
        if (item.kind == PreparedItem::Kind::Text && !item.text.isEmpty())
            items.append(&item);
    }
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) {
        // Tops within 0.01 mm count as one line and are ordered by left edge; stable_sort keeps
        // items at equal positions in their sheet order.
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList result;
    for (const PreparedItem* item : items)
        result.append(item->text);
    return result;
}
