#include "contacts/EditContactWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "contacts/ContactFormRows.h"
#include "contacts/store/ContactFieldStore.h"
#include "contacts/store/ContactStore.h"
#include "data/Database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EditContactWindow::EditContactWindow(AppContext& context, ContactStore& store, ContactFieldStore& fields,
                                     QWidget* parent)
    : QDialog(parent), m_context(context), m_store(store), m_fields(fields),
      m_categories(new NoWheelComboBox(this)), m_rows(new ContactFormRows(false, this))
{
    setObjectName(QStringLiteral("editContactWindow"));
    setWindowTitle(QStringLiteral("修改联系人"));
    setModal(true);
    resize(400, 0);

    m_categories->setObjectName(QStringLiteral("categoryList"));
    auto* edit = new QPushButton(QStringLiteral("修改"), this);
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setAutoDefault(false);

    auto* categoryRow = new QHBoxLayout;
    auto* categoryLabel = new QLabel(QStringLiteral("分类"), this);
    categoryLabel->setFixedWidth(90);
    categoryRow->addWidget(categoryLabel);
    categoryRow->addWidget(m_categories, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(categoryRow);
    layout->addWidget(m_rows, 1);
    layout->addLayout(buttons);

    connect(edit, &QPushButton::clicked, this, &EditContactWindow::save);
}

void EditContactWindow::openFor(const std::vector<ContactCategory>& categories, const Contact& contact)
{
    m_contactId = contact.id;
    m_categories->clear();
    for (const ContactCategory& category : categories)
        m_categories->addItem(category.name, category.id);
    m_categories->setCurrentIndex(m_categories->findData(contact.leibie));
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
    contact.leibie = m_categories->currentIndex() < 0 ? 0 : m_categories->currentData().toLongLong();
    contact.fields = m_rows->values();
    if (!m_store.updateContact(contact)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    emit contactChanged();
    m_context.prompt.info(QStringLiteral("数据修改成功"));
}
