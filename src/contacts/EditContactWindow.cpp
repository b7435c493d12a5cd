/*
 * A modal dialog that edits one stored contact. openFor loads the categories, the contact's id and
 * values and the field configuration, then opens the window. Pressing the button calls save, which
 * asks for confirmation, builds a Contact from the remembered id and the form, and hands it to
 * ContactStore::updateContact. On success contactChanged is emitted before the info prompt, and
 * the window stays open.
 */
#include "contacts/EditContactWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "contacts/ContactCategoryBox.h"
#include "contacts/ContactFormRows.h"
#include "contacts/store/ContactFieldStore.h"
#include "contacts/store/ContactStore.h"
#include "data/Database.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

EditContactWindow::EditContactWindow(AppContext& context, ContactStore& store, ContactFieldStore& fields,
                                     QWidget* parent)
    : QDialog(parent), m_context(context), m_store(store), m_fields(fields),
      m_categories(new ContactCategoryBox(this)), m_rows(new ContactFormRows(false, this))
{
    setObjectName(QStringLiteral("editContactWindow"));
    setWindowTitle(QStringLiteral("修改联系人"));
    setModal(true);
    resize(400, 0);

    auto* edit = new QPushButton(QStringLiteral("修改"), this);
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_categories->labelledRow());
    layout->addWidget(m_rows, 1);
    layout->addLayout(buttons);

    connect(edit, &QPushButton::clicked, this, &EditContactWindow::save);
}

void EditContactWindow::openFor(const std::vector<ContactCategory>& categories, const Contact& contact)
{
    m_contactId = contact.id;
    m_categories->setCategories(categories, contact.leibie);
    // Values are set before configure, so every row holds the contact's value whether or not
    // configure then hides it. If the field read fails, the rows keep their previous
    // configuration.
    m_rows->setValues(contact.fields);
    if (const auto fields = m_fields.fields())
        m_rows->configure(*fields);
    // Hidden rows take no space, so the window shrinks to the rows shown.
    resize(width(), sizeHint().height());
    open();
}

void EditContactWindow::save()
{
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要修改该联系人吗？"), Prompt::Icon::Warning))
        return;
    Contact contact;
    contact.id = m_contactId;
    contact.leibie = m_categories->selectedId();
    contact.fields = m_rows->values();
    if (!m_store.updateContact(contact)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    emit contactChanged();
    m_context.prompt.info(QStringLiteral("数据修改成功"));
}
