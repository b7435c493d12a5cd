/*
 * A modal dialog for entering contacts one after another. openFor calls prepare, which selects the
 * category, ticks the clear-after-save boxes from the stored settings, configures and empties the
 * rows, and then opens the window. Once prepare has run, each clear box writes its own setting as
 * it is toggled. save checks that a category is chosen, asks, adds the contact, emits contactSaved
 * and empties only the ticked fields, leaving the others for the next entry.
 */
#include "contacts/NewContactWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "contacts/ContactCategoryBox.h"
#include "contacts/ContactFormRows.h"
#include "contacts/store/ContactFieldStore.h"
#include "contacts/store/ContactStore.h"
#include "data/Database.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

NewContactWindow::NewContactWindow(AppContext& context, ContactStore& store, ContactFieldStore& fields,
                                   QWidget* parent)
    : QDialog(parent), m_context(context), m_store(store), m_fields(fields),
      m_categories(new ContactCategoryBox(this)), m_rows(new ContactFormRows(true, this)),
      m_clearAll(new QCheckBox(QStringLiteral("保存后清除"), this))
{
    setObjectName(QStringLiteral("newContactWindow"));
    setWindowTitle(QStringLiteral("新建联系人"));
    setModal(true);
    resize(420, 0);

    m_clearAll->setObjectName(QStringLiteral("clearAll"));
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(m_clearAll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_categories->labelledRow());
    layout->addWidget(m_rows, 1);
    layout->addLayout(buttons);

    for (int i = 0; i < Contact::fieldCount; ++i)
        connect(m_rows->clearBox(i), &QCheckBox::toggled, this,
                [this, i](bool clear) { clearBoxChanged(i, clear); });
    connect(m_clearAll, &QCheckBox::clicked, this, &NewContactWindow::setAllClearBoxes);
    connect(save, &QPushButton::clicked, this, &NewContactWindow::save);
}

void NewContactWindow::openFor(const std::vector<ContactCategory>& categories, qint64 selectedId)
{
    prepare(categories, selectedId);
    open();
}

void NewContactWindow::prepare(const std::vector<ContactCategory>& categories, qint64 selectedId)
{
    m_categories->setCategories(categories, selectedId);

    // m_filling stops the toggles caused here from writing each setting back.
    m_filling = true;
    const auto clear = m_fields.clearAfterSave();
    for (int i = 0; i < Contact::fieldCount; ++i)
        m_rows->clearBox(i)->setChecked(clear[std::size_t(i)]);
    m_filling = false;

    if (const auto fields = m_fields.fields())
        m_rows->configure(*fields);
    // Values are emptied on every open, so nothing from the last session carries over.
    m_rows->setValues({});
    // Hidden rows take no space, so the window shrinks to the rows shown.
    resize(width(), sizeHint().height());
    // Set only after the boxes are filled; before the first prepare, toggles do not write.
    m_loaded = true;
}

void NewContactWindow::clearBoxChanged(int index, bool clear)
{
    if (!m_loaded || m_filling)
        return;
    if (!m_fields.setClearAfterSave(index + 1, clear))
        m_context.prompt.error(m_context.db.lastError());
}

void NewContactWindow::setAllClearBoxes(bool clear)
{
    // Each box that changes state emits toggled, so clearBoxChanged stores it.
    for (int i = 0; i < Contact::fieldCount; ++i)
        m_rows->clearBox(i)->setChecked(clear);
}

void NewContactWindow::save()
{
    if (m_categories->currentIndex() < 0) {
        m_context.prompt.warning(QStringLiteral("请选择分类"));
        m_categories->setFocus();
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要保存该联系人吗？"), Prompt::Icon::Warning))
        return;
    Contact contact;
    contact.leibie = m_categories->selectedId();
    contact.fields = m_rows->values();
    if (!m_store.addContact(contact)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    emit contactSaved();
    // Clearing happens only after a successful add; on failure the form keeps everything so the
    // entry can be retried.
    for (int i = 0; i < Contact::fieldCount; ++i) {
        if (m_rows->clearBox(i)->isChecked())
            m_rows->clearValue(i);
    }
}
