#pragma once

#include "contacts/store/ContactCategory.h"

#include <QDialog>
#include <vector>

struct AppContext;
class ContactFieldStore;
class ContactCategoryBox;
class ContactFormRows;
class ContactStore;
class QCheckBox;

// 新建联系人: enters contacts one after the other into a chosen category. The ticked
// clear-after-save boxes (kept in the settings) empty their fields after each save.
class NewContactWindow : public QDialog
{
    Q_OBJECT
public:
    NewContactWindow(AppContext& context, ContactStore& store, ContactFieldStore& fields,
                     QWidget* parent = nullptr);

    // Opens the window modally with these categories, selecting selectedId when it is one of them.
    void openFor(const std::vector<ContactCategory>& categories, qint64 selectedId);

signals:
    void contactSaved();

private:
    void prepare(const std::vector<ContactCategory>& categories, qint64 selectedId);
    void clearBoxChanged(int index, bool clear);
    void setAllClearBoxes(bool clear);
    void save();

    AppContext& m_context;
    ContactStore& m_store;
    ContactFieldStore& m_fields;
    ContactCategoryBox* m_categories;
    ContactFormRows* m_rows;
    QCheckBox* m_clearAll;
    // Set at the end of the first showing; until then, and while the boxes are filled from the
    // settings, the clear-after-save boxes do not write.
    bool m_loaded = false;
    bool m_filling = false;
};
