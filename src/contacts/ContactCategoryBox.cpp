/*
 * A wheel-proof combo box of contact categories, each item's data its id, that lays itself out
 * beside a fixed-width 分类 caption.
 */
#include "contacts/ContactCategoryBox.h"

#include <QHBoxLayout>
#include <QLabel>

ContactCategoryBox::ContactCategoryBox(QWidget* parent) : NoWheelComboBox(parent)
{
    setObjectName(QStringLiteral("categoryList"));
}

void ContactCategoryBox::setCategories(const std::vector<ContactCategory>& categories, qint64 selectedId)
{
    clear();
    for (const ContactCategory& category : categories)
        addItem(category.name, category.id);
    // findData gives -1 for an id not in the list, leaving nothing selected, so selectedId then
    // returns 0.
    setCurrentIndex(findData(selectedId));
}

qint64 ContactCategoryBox::selectedId() const
{
    return currentIndex() < 0 ? 0 : currentData().toLongLong();
}

QHBoxLayout* ContactCategoryBox::labelledRow()
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("分类"), parentWidget());
    label->setFixedWidth(90);
    row->addWidget(label);
    row->addWidget(this, 1);
    return row;
}
