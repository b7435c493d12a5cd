#pragma once

#include "contacts/store/Contact.h"
#include "contacts/store/ContactCategory.h"

#include <QDialog>
#include <vector>

struct AppContext;
class ContactFieldStore;
class ContactCategoryBox;
class ContactFormRows;
class ContactStore;

// 修改联系人: changes one contact. Every field is written back, the hidden ones with the values
// they had, so hiding a field never empties it.
class EditContactWindow : public QDialog
{
    Q_OBJECT
public:
    EditContactWindow(AppContext& context, ContactStore& store, ContactFieldStore& fields,
                      QWidget* parent = nullptr);

    // Opens the window modally on contact, offering these categories.
    void openFor(const std::vector<ContactCategory>& categories, const Contact& contact);

signals:
    void contactChanged();

private:
    void save();

    AppContext& m_context;
    ContactStore& m_store;
    ContactFieldStore& m_fields;
    ContactCategoryBox* m_categories;
    ContactFormRows* m_rows;
    qint64 m_contactId = 0;
};
