#pragma once

#include "users/BookFormWindow.h"

// Window "新增帐套": adds a book owned by the user logged in and granted to the users listed.
// It stays open after a save; the grants stay for the next book.
class AddBookWindow : public BookFormWindow
{
    Q_OBJECT
public:
    explicit AddBookWindow(AppContext& context, QWidget* parent = nullptr);

signals:
    void bookAdded(qint64 id, const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void save() override;
};
