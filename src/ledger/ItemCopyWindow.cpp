/*
 * Specialises the value-copy window for items: first a source book is chosen, then one of its
 * categories, and that category's items are shown for copying into the target category.
 */
#include "ledger/ItemCopyWindow.h"

#include "common/NoWheelComboBox.h"
#include "ledger/LookupListInfo.h"

#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

ItemCopyWindow::ItemCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent)
    : ValueCopyWindow(context, entry, QStringLiteral("添加全部"), QStringLiteral("添加所选"), parent),
      m_sourceCategory(new NoWheelComboBox(this))
{
    setObjectName(QStringLiteral("itemCopyWindow"));
    setWindowTitle(QStringLiteral("拷贝项目"));
    m_group->setTitle(LookupListInfo::of(LookupListInfo::Items).groupTitle);
    m_sourceCategory->setObjectName(QStringLiteral("sourceCategory"));
    // Inserted at index 1 of the inherited layout, so it comes right after the layout's first
    // widget.
    m_layout->insertWidget(1, m_sourceCategory);
    connect(m_source, &QComboBox::activated, this, &ItemCopyWindow::onSourceChosen);
    connect(m_sourceCategory, &QComboBox::activated, this, &ItemCopyWindow::onCategoryChosen);
}

void ItemCopyWindow::copyInto(const QString& category)
{
    setTarget(LookupListInfo::Items, category);
    refillSources();
    m_values->clear();
    // The values and the category box are both emptied before exec(), so nothing from an earlier
    // opening shows until a source is chosen.
    m_sourceCategory->clear();
    exec();
}

void ItemCopyWindow::onSourceChosen()
{
    m_values->clear();
    m_sourceCategory->clear();
    m_sourceCategory->addItems(m_lists.load(LookupListStore::categoriesKey(), sourceBookId()));
    // With no category selected, the values stay empty until a category is activated.
    m_sourceCategory->setCurrentIndex(-1);
}

void ItemCopyWindow::onCategoryChosen()
{
    showValues(m_lists.load(m_sourceCategory->currentText(), sourceBookId()));
}
