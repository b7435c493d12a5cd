/*
 * Builds the left panel as a four-column grid holding the calendar and the five list boxes, each
 * in a titled group. Each list box's right click and double click become panel signals carrying
 * its index. The boxes are stored in index order, so listBox() and tabChain() follow
 * LookupListInfo::Index.
 */
#include "ledger/LookupListPanel.h"

#include "ledger/LookupListInfo.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Adding content to the group's layout reparents it into the group box.
QGroupBox* group(const QString& title, QWidget* content, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(content);
    return box;
}

} // namespace

LookupListPanel::LookupListPanel(QWidget* parent) : QWidget(parent), m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("lookupListPanel"));
    setFixedWidth(width);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 2, 4);
    layout->setSpacing(4);
    // The calendar takes the wide first column of the upper row; the lists share the rest.
    layout->addWidget(group(QStringLiteral("日期"), m_calendar, this), 0, 0, 1, 2);
    // Grid cell of each list by index. People and methods sit in the upper row beside the
    // calendar's two columns. Categories, items and notes sit in the lower row, with notes
    // spanning two columns.
    const int cells[LookupListInfo::Count][2] = {{0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}};
    for (int index = 0; index < LookupListInfo::Count; ++index) {
        const LookupListInfo& info = LookupListInfo::of(index);
        auto* list = new QListWidget(this);
        list->setObjectName(info.listBoxName);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, index, list](const QPoint& pos) {
            // For an item view the request position is in viewport coordinates, so it is mapped
            // from the viewport to global.
            emit menuRequested(index, list->viewport()->mapToGlobal(pos));
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, index] { emit doubleClicked(index); });
        m_lists.at(std::size_t(index)) = list;
        const int* cell = cells[index];
        layout->addWidget(group(info.groupTitle, list, this), cell[0], cell[1], 1,
                          index == LookupListInfo::Notes ? 2 : 1);
    }
    // Equal stretch keeps the four columns the same width within the fixed panel width.
    for (int column = 0; column < 4; ++column)
        layout->setColumnStretch(column, 1);
}

QList<QWidget*> LookupListPanel::tabChain() const
{
    QList<QWidget*> chain{m_calendar};
    for (QListWidget* list : m_lists)
        chain.append(list);
    return chain;
}
