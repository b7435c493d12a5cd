#pragma once

#include "users/BookFormWindow.h"
#include "users/store/BookStore.h"

// Window "修改帐套": renames a book the user logged in owns and grants it anew, the owner first.
// It stays open after a save.
class EditBookWindow : public BookFormWindow
{
    Q_OBJECT
public:
    explicit EditBookWindow(AppContext& context, QWidget* parent = nullptr);

    // Fills the form with the book to change: its name and the users it is granted to.
    void edit(const BookStore::Book& book);

signals:
    void bookRenamed(qint64 id, const QString& newName);

protected:
    void save() override;

private:
    qint64 m_id = 0;
    // The name the book had when the window was filled, then the name of the last save.
    QString m_oldName;
};
