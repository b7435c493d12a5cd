#pragma once

#include "common/NoWheelComboBox.h"
#include "contacts/store/ContactCategory.h"

#include <vector>

class QHBoxLayout;

// The 分类 choice of the contact forms: categories by id, names only shown.
class ContactCategoryBox : public NoWheelComboBox
{
    Q_OBJECT
public:
    explicit ContactCategoryBox(QWidget* parent = nullptr);

    void setCategories(const std::vector<ContactCategory>& categories, qint64 selectedId);
    // 0 when no category is chosen.
    qint64 selectedId() const;
    // The form's row: the caption 分类 and this box.
    QHBoxLayout* labelledRow();
};
