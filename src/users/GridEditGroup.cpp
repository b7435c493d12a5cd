/*
 * Builds a titled group with add and delete buttons above a DataGrid and re-sends the two button
 * clicks as its own signals, so the window that owns the group decides what they do.
 */
#include "users/GridEditGroup.h"

#include "data/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

GridEditGroup::GridEditGroup(const QString& title, const QString& kind, Prompt& prompt, QWidget* parent)
    : QGroupBox(title, parent)
{
    auto* add = new QPushButton(QStringLiteral("增加"), this);
    add->setObjectName(QStringLiteral("add") + kind + QStringLiteral("Button"));
    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setObjectName(QStringLiteral("delete") + kind + QStringLiteral("Button"));
    m_grid = new DataGrid(prompt, this);
    // The grid's name starts with the kind in lower case: kind "Book" gives "bookGrid", beside
    // "addBookButton" and "deleteBookButton".
    m_grid->setObjectName(kind.front().toLower() + kind.mid(1) + QStringLiteral("Grid"));
    m_grid->setToolTip(QStringLiteral("双击修改"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    // The grid takes all the extra height below the button row.
    layout->addWidget(m_grid, 1);

    connect(add, &QPushButton::clicked, this, &GridEditGroup::addClicked);
    connect(remove, &QPushButton::clicked, this, &GridEditGroup::deleteClicked);
}
