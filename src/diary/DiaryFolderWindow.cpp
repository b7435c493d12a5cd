#include "diary/DiaryFolderWindow.h"

#include "common/Prompt.h"
#include "diary/store/DiaryStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the diary's folders from DiaryStore in a modal dialog and edits them through the store.
// Clicking a row copies its name into the line edit; the buttons then add the typed name, rename
// the selected row to it, or delete the selected row. Each change is confirmed with the user and
// written to the store first. The list changes and the matching signal is emitted only after the
// store succeeds; a store failure shows lastError and leaves the list as it was.
DiaryFolderWindow::DiaryFolderWindow(DiaryStore& store, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_store(store), m_prompt(prompt), m_list(new QListWidget(this)),
      m_name(new QLineEdit(this))
{
    setObjectName(QStringLiteral("diaryFolderWindow"));
    setWindowTitle(QStringLiteral("编辑类别"));
    setModal(true);
    resize(300, 360);

    m_list->setObjectName(QStringLiteral("folderList"));
    m_name->setObjectName(QStringLiteral("folderName"));
    auto* add = new QPushButton(QStringLiteral("添加"), this);
    add->setObjectName(QStringLiteral("addButton"));
    auto* rename = new QPushButton(QStringLiteral("修改"), this);
    rename->setObjectName(QStringLiteral("renameButton"));
    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    // Keeps Enter in the name box from pressing add, rename or delete.
    for (QPushButton* button : {add, rename, remove})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(rename);
    buttons->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_name);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_name->setText(item->text()); });
    connect(add, &QPushButton::clicked, this, &DiaryFolderWindow::addFolder);
    connect(rename, &QPushButton::clicked, this, &DiaryFolderWindow::renameFolder);
    connect(remove, &QPushButton::clicked, this, &DiaryFolderWindow::deleteFolder);
}

void DiaryFolderWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Cleared and refilled on every show, so the list follows the store; when the store gives no
    // list it stays empty.
    m_list->clear();
    m_name->clear();
    if (const std::optional<QStringList> names = m_store.folders())
        m_list->addItems(*names);
}

void DiaryFolderWindow::addFolder()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("请输入新类别"));
    // An empty optional means the store could not answer; the add stops here without a message of
    // its own.
    const std::optional<bool> exists = m_store.folderExists(name);
    if (!exists)
        return;
    // Highlights the existing row of this name, letter case ignored, or clears the current row
    // when rowOf gives -1.
    m_list->setCurrentRow(rowOf(name));
    if (*exists)
        return refuse(QStringLiteral("已存在该类别，不能再添加"));
    if (!m_prompt.askYesNo(QStringLiteral("真的要添加类别【") + name + QStringLiteral("】吗?"),
                           Prompt::Icon::Warning))
        return;
    if (!m_store.addFolder(name))
        return m_prompt.error(m_store.lastError());
    // The new folder is appended at the end of the list, not sorted into place.
    m_list->addItem(name);
    m_list->setCurrentRow(m_list->count() - 1);
    emit folderAdded(name);
}

void DiaryFolderWindow::renameFolder()
{
    QListWidgetItem* selected = m_list->currentItem();
    // A current item that is not selected is not taken as the user's choice.
    if (!selected || !selected->isSelected()) {
        m_prompt.error(QStringLiteral("请先选择需要修改的类别"));
        return;
    }
    const QString oldName = selected->text();
    const QString newName = m_name->text().trimmed();
    if (newName.isEmpty())
        return refuse(QStringLiteral("请先填写新的类别名"));
    // Checked only against the list, case ignored, so renaming 'Work' to 'work', or a folder to
    // its own name, is refused without asking the store.
    if (rowOf(newName) >= 0)
        return refuse(QStringLiteral("已存在该类别名，不能修改"));
    if (!m_prompt.askYesNo(QStringLiteral("真的要把类别【") + oldName + QStringLiteral("】修改成【") +
                               newName + QStringLiteral("】吗？"),
                           Prompt::Icon::Warning))
        return;
    if (!m_store.renameFolder(oldName, newName))
        return m_prompt.error(m_store.lastError());
    selected->setText(newName);
    emit folderRenamed(oldName, newName);
}

void DiaryFolderWindow::deleteFolder()
{
    QListWidgetItem* selected = m_list->currentItem();
    if (!selected || !selected->isSelected())
        return refuse(QStringLiteral("请先选择需要删除的类别"));
    const QString name = selected->text();
    if (!m_prompt.askYesNo(QStringLiteral("真的要删除类别【") + name + QStringLiteral("】吗?"),
                           Prompt::Icon::Warning))
        return;
    if (!m_store.deleteFolder(name))
        return m_prompt.error(m_store.lastError());
    // Deleting the item also takes it out of the list widget.
    delete selected;
    m_list->setCurrentRow(-1);
    m_name->clear();
    emit folderDeleted(name);
}

int DiaryFolderWindow::rowOf(const QString& name) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text().compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// Focus goes back to the name box so the name can be corrected at once.
void DiaryFolderWindow::refuse(const QString& message)
{
    m_prompt.error(message);
    m_name->setFocus();
}
