/*
 * Builds on LookupCopyWindow. Choosing a source book fills the category list from missingFrom,
 * given the source book's stored categories and the entry window's category values. Selecting a
 * category loads that category's items from the source book into a multi-select list, all
 * preselected. One button copies the selected category with its selected items; the other copies
 * every listed category. After a successful copy the copied categories leave the list and are
 * appended to the entry window's categories. On a database failure both lists stay as they were.
 */
#include "ledger/CategoryCopyWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "ledger/EntryWindow.h"
#include "ledger/LookupListInfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CategoryCopyWindow::CategoryCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent)
    : LookupCopyWindow(context, entry, parent), m_categories(new QListWidget(this)),
      m_items(new QListWidget(this)), m_withoutItems(new QCheckBox(QStringLiteral("不拷贝项目"), this))
{
    setObjectName(QStringLiteral("categoryCopyWindow"));
    setWindowTitle(QStringLiteral("拷贝类别/项目"));
    m_categories->setObjectName(QStringLiteral("categories"));
    m_categories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->setObjectName(QStringLiteral("items"));
    // MultiSelection lets a plain click toggle a single item without modifier keys.
    m_items->setSelectionMode(QAbstractItemView::MultiSelection);
    m_withoutItems->setObjectName(QStringLiteral("withoutItems"));

    auto* categoryGroup = new QGroupBox(QStringLiteral("类别"), this);
    auto* categoryLayout = new QVBoxLayout(categoryGroup);
    categoryLayout->setContentsMargins(4, 2, 4, 4);
    categoryLayout->addWidget(m_categories);
    auto* itemGroup = new QGroupBox(QStringLiteral("项目"), this);
    auto* itemLayout = new QVBoxLayout(itemGroup);
    itemLayout->setContentsMargins(4, 2, 4, 4);
    itemLayout->addWidget(m_items);
    itemLayout->addWidget(m_withoutItems);
    auto* groups = new QHBoxLayout;
    groups->addWidget(categoryGroup);
    groups->addWidget(itemGroup);
    m_layout->addLayout(groups, 1);

    auto* copyAll = new QPushButton(QStringLiteral("拷贝全部"), this);
    copyAll->setObjectName(QStringLiteral("copyAllButton"));
    auto* copySelected = new QPushButton(QStringLiteral("拷贝所选"), this);
    copySelected->setObjectName(QStringLiteral("copySelectedButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {copyAll, copySelected}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_layout->addLayout(buttons);
    resize(400, 360);

    connect(m_source, &QComboBox::activated, this, &CategoryCopyWindow::onSourceChosen);
    // Chosen by a click or with the keys: the items shown always belong to the selected category.
    connect(m_categories, &QListWidget::itemSelectionChanged, this, &CategoryCopyWindow::onCategoryChosen);
    connect(m_categories, &QListWidget::itemDoubleClicked, this, &CategoryCopyWindow::copySelected);
    connect(m_withoutItems, &QCheckBox::toggled, this, &CategoryCopyWindow::onWithoutItemsToggled);
    connect(copyAll, &QPushButton::clicked, this, &CategoryCopyWindow::copyAll);
    connect(copySelected, &QPushButton::clicked, this, &CategoryCopyWindow::copySelected);
}

void CategoryCopyWindow::copyInto()
{
    // Each opening starts with a freshly filled source list and empty category and item lists.
    refillSources();
    m_categories->clear();
    clearItems();
    exec();
}

void CategoryCopyWindow::onSourceChosen()
{
    m_categories->clear();
    clearItems();
    // Items are cleared first, so items of a category from the previous source book never stay on
    // screen.
    m_categories->addItems(missingFrom(m_lists.load(LookupListStore::categoriesKey(), sourceBookId()),
                                       m_entry.listValues(LookupListInfo::Categories)));
}

void CategoryCopyWindow::onCategoryChosen()
{
    const QList<QListWidgetItem*> selected = m_categories->selectedItems();
    // While 不拷贝项目 is checked the item list stays empty; an empty selection leaves the shown items
    // alone.
    if (m_withoutItems->isChecked() || selected.isEmpty())
        return;
    const QString category = selected.constFirst()->text();
    // Reselecting the shown category skips the reload, which would reselect every item and undo
    // the user's deselections.
    if (m_shownCategory != category)
        showItems(category);
}

void CategoryCopyWindow::onWithoutItemsToggled(bool without)
{
    if (without) {
        clearItems();
        return;
    }
    const QList<QListWidgetItem*> selected = m_categories->selectedItems();
    if (!selected.isEmpty())
        showItems(selected.constFirst()->text());
}

void CategoryCopyWindow::showItems(const QString& category)
{
    m_items->clear();
    // The source book's items are loaded under the category's own name as the list key.
    m_items->addItems(m_lists.load(category, sourceBookId()));
    m_items->selectAll();
    m_shownCategory = category;
}

void CategoryCopyWindow::clearItems()
{
    m_items->clear();
    m_shownCategory.reset();
}

void CategoryCopyWindow::copySelected()
{
    const QList<QListWidgetItem*> selected = m_categories->selectedItems();
    if (selected.isEmpty())
        return;
    // The list allows a single selection, so the first selected item is the only one.
    const QString category = selected.constFirst()->text();
    const bool withItems = !m_withoutItems->isChecked();
    const QString question =
        QStringLiteral("真的要拷贝 [") + category +
        (withItems ? QStringLiteral("] 吗？连同所选的项目") : QStringLiteral("] 吗？不拷贝项目"));
    if (!m_context.prompt.askYesNo(question, Prompt::Icon::Warning))
        return;
    QStringList items;
    if (withItems) {
        // Only rows still selected are sent. With every item deselected, the list is empty, the
        // same as with the box checked.
        for (int row = 0; row < m_items->count(); ++row) {
            if (m_items->item(row)->isSelected())
                items.append(m_items->item(row)->text());
        }
    }
    if (!m_copies.copyCategory(category, items, m_entry.listBookId())) {
        showDatabaseError();
        return;
    }
    {
        // The row that takes its place is not chosen by the user: its items stay hidden.
        const QSignalBlocker blocker(m_categories);
        // Deleting the item removes its row. The blocker keeps the row that moves up from firing
        // onCategoryChosen and loading its items.
        delete selected.constFirst();
        m_categories->clearSelection();
    }
    clearItems();
    // The entry window's category list gets the copied name; its item list is left as it is.
    m_entry.appendListValues(LookupListInfo::Categories, {category});
}

void CategoryCopyWindow::copyAll()
{
    if (m_categories->count() == 0)
        return;
    const bool withItems = !m_withoutItems->isChecked();
    if (!m_context.prompt.askYesNo(withItems ? QStringLiteral("真的要拷贝全部类别吗？连同项目")
                                             : QStringLiteral("真的要拷贝全部类别吗？不拷贝项目"),
                                   Prompt::Icon::Warning))
        return;
    // copyCategories is passed only the withItems flag, not item names, so the item list's
    // selection plays no part here.
    const QStringList categories = listed(m_categories);
    if (!m_copies.copyCategories(categories, withItems, sourceBookId(), m_entry.listBookId())) {
        showDatabaseError();
        return;
    }
    m_entry.appendListValues(LookupListInfo::Categories, categories);
    m_categories->clear();
    clearItems();
}
