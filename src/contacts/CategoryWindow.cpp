/*
 * Runs the category editing dialog: a combo box of the existing categories, a name box, and add,
 * rename and delete buttons. Each action checks its input, asks for confirmation with the warning
 * icon and calls the shared ContactStore. Only after the store succeeds does it update its own
 * list and emit the matching signal, so listeners see only stored changes. refuseName turns the
 * store's name outcome into the message shown to the user.
 */
#include "contacts/CategoryWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "contacts/store/ContactStore.h"
#include "data/Database.h"
#include "users/PasswordCheckWindow.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString reservedNameMessage()
{
    return QStringLiteral("类别名不能为【全部】");
}

QString existingNameMessage()
{
    return QStringLiteral("已存在该类别，不能再添加");
}

} // namespace

CategoryWindow::CategoryWindow(AppContext& context, ContactStore& store, QWidget* parent)
    : QDialog(parent), m_context(context), m_store(store), m_list(new NoWheelComboBox(this)),
      m_name(new QLineEdit(this)), m_passwordCheck(new PasswordCheckWindow(context, this))
{
    setObjectName(QStringLiteral("categoryWindow"));
    setWindowTitle(QStringLiteral("编辑类别"));
    setModal(true);
    setFixedSize(330, 110);

    m_list->setObjectName(QStringLiteral("categoryList"));
    m_name->setObjectName(QStringLiteral("nameEdit"));
    auto* addButton = new QPushButton(QStringLiteral("添加"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto* renameButton = new QPushButton(QStringLiteral("修改"), this);
    renameButton->setObjectName(QStringLiteral("renameButton"));
    auto* deleteButton = new QPushButton(QStringLiteral("删除"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    // With auto-default off, pressing Enter in the name box clicks none of the three buttons.
    for (QPushButton* button : {addButton, renameButton, deleteButton})
        button->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 1, 3);
    layout->addWidget(m_name, 1, 0, 1, 3);
    layout->addWidget(addButton, 2, 0);
    layout->addWidget(renameButton, 2, 1);
    layout->addWidget(deleteButton, 2, 2);

    connect(addButton, &QPushButton::clicked, this, &CategoryWindow::add);
    connect(renameButton, &QPushButton::clicked, this, &CategoryWindow::rename);
    connect(deleteButton, &QPushButton::clicked, this, &CategoryWindow::remove);
}

void CategoryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list loads on first show only; after a failed read m_loaded stays false and the next
    // show retries. Unlike the address book's filter it has no all entry.
    if (m_loaded)
        return;
    const auto categories = m_store.categories();
    if (!categories)
        return;
    m_loaded = true;
    for (const ContactCategory& category : *categories)
        m_list->addItem(category.name, category.id);
}

void CategoryWindow::add()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_context.prompt.warning(QStringLiteral("请输入新类别"));
        m_name->setFocus();
        return;
    }
    // The reserved name is refused here before the question; the store can still report Reserved,
    // which refuseName handles.
    if (name == ContactStore::allCategoriesName()) {
        m_context.prompt.warning(reservedNameMessage());
        m_name->setFocus();
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要添加类别【") + name + QStringLiteral("】吗?"),
                                   Prompt::Icon::Warning))
        return;
    // The id starts at 0; the list item and the signal take category.id as it stands after
    // addCategory.
    ContactCategory category{0, name};
    if (refuseName(m_store.addCategory(category)))
        return;
    m_list->addItem(category.name, category.id);
    // The new category becomes the selected one, ready to rename or delete.
    m_list->setCurrentIndex(m_list->count() - 1);
    m_name->clear();
    emit categoryAdded(category.id, category.name);
}

void CategoryWindow::rename()
{
    if (m_list->currentIndex() < 0) {
        m_context.prompt.warning(QStringLiteral("请选择需要修改的类别"));
        m_list->setFocus();
        return;
    }
    const QString oldName = m_list->currentText();
    const QString newName = m_name->text().trimmed();
    if (newName.isEmpty()) {
        m_context.prompt.warning(QStringLiteral("请填写新的类别名称"));
        m_name->setFocus();
        return;
    }
    // Beyond blankness no name is checked here: a reserved or taken name comes back from
    // renameCategory and is reported by refuseName.
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要把类别【") + oldName + QStringLiteral("】改成【") +
                                       newName + QStringLiteral("】吗?"),
                                   Prompt::Icon::Warning))
        return;
    const qint64 id = m_list->currentData().toLongLong();
    if (refuseName(m_store.renameCategory(id, newName)))
        return;
    m_list->setItemText(m_list->currentIndex(), newName);
    emit categoryRenamed(id, newName);
}

void CategoryWindow::remove()
{
    if (m_list->currentIndex() < 0) {
        m_context.prompt.warning(QStringLiteral("请选择要删除的类别"));
        m_list->setFocus();
        return;
    }
    const QString name = m_list->currentText();
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要删除类别【") + name +
                                       QStringLiteral("】吗?注意：所属该类别的数据将被一同删除"),
                                   Prompt::Icon::Warning))
        return;
    // The password is asked only after the confirmation; when ask returns false a failure is shown
    // and nothing is removed.
    if (!m_passwordCheck->ask(QStringLiteral("请输入登录密码"))) {
        m_context.prompt.error(QStringLiteral("删除失败"));
        return;
    }
    const qint64 id = m_list->currentData().toLongLong();
    if (!m_store.removeCategory(id)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    // The item leaves the list and the signal goes out only after the store removal succeeded.
    m_list->removeItem(m_list->currentIndex());
    emit categoryRemoved(id);
}

bool CategoryWindow::refuseName(ContactStore::NameOutcome outcome)
{
    switch (outcome) {
    case ContactStore::NameOutcome::Done:
        return false;
    case ContactStore::NameOutcome::Reserved:
        m_context.prompt.warning(reservedNameMessage());
        m_name->setFocus();
        return true;
    case ContactStore::NameOutcome::Exists:
        m_context.prompt.warning(existingNameMessage());
        m_name->setFocus();
        return true;
    // Failed shows the database error and, unlike the name outcomes, leaves the focus alone.
    case ContactStore::NameOutcome::Failed:
        m_context.prompt.error(m_context.db.lastError());
        return true;
    }
    // Reached only for a value outside the listed outcomes, which counts as refused.
    return true;
}
