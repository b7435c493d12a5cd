#pragma once

#include <QDialog>

class DiaryStore;
class Prompt;
class QLineEdit;
class QListWidget;

// 编辑类别: adds, renames and deletes the diary's folders. The diary window follows its changes
// through the signals.
class DiaryFolderWindow : public QDialog
{
    Q_OBJECT

public:
    DiaryFolderWindow(DiaryStore& store, Prompt& prompt, QWidget* parent = nullptr);

signals:
    void folderAdded(const QString& name);
    void folderRenamed(const QString& oldName, const QString& newName);
    void folderDeleted(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addFolder();
    void renameFolder();
    void deleteFolder();
    // The row holding the name, letter case ignored; -1 when there is none.
    int rowOf(const QString& name) const;
    void refuse(const QString& message);

    DiaryStore& m_store;
    Prompt& m_prompt;
    QListWidget* m_list;
    QLineEdit* m_name;
};
