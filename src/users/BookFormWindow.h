#pragma once

#include <QDialog>

struct AppContext;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The form that the new-book and edit-book windows share: 帐套名称, the users the book is granted
// to (授权给) and every other user (用户列表). A double click on a user grants the book to him,
// a double click on a grant takes it back; each window saves in its own way.
class BookFormWindow : public QDialog
{
    Q_OBJECT
protected:
    BookFormWindow(AppContext& context, const QString& title, const QString& saveCaption, QWidget* parent);

    virtual void save() = 0;

    // Lists every user but the one logged in, who always owns the books he saves.
    void fillUserList();
    void setGrants(const QStringList& userNames);
    QStringList grants() const;
    void clearLists();
    // Tells the user why the book cannot be saved and moves the focus to the name.
    void refuse(const QString& message);

    AppContext& m_context;
    QLineEdit* m_name;

private:
    void grant(QListWidgetItem* user);
    void revoke(QListWidgetItem* grant);

    QListWidget* m_granted;
    QListWidget* m_users;
};
