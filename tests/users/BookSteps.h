/*
 * Drives the account-book editor through widgets found by object name: the bookGrid grid,
 * drop-down lists, list boxes, and the buttons that open the add and edit windows. The row helpers
 * reuse the user-grid steps from UsersFixture.h, and buttons are clicked through UserSteps::click.
 * The two openers return a window only if it became visible, and null otherwise, so a test can
 * QVERIFY the result before using it.
 */
#pragma once

#include "LoginCheck.h"
#include "UsersFixture.h"
#include "data/grid/DataGrid.h"
#include "users/AddBookWindow.h"
#include "users/BookEditorWindow.h"
#include "users/EditBookWindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

// Steps through the account-book editor and its new and edit windows, as a user clicks them.
namespace BookSteps {

inline DataGrid* grid(QWidget* editor)
{
    return editor->findChild<DataGrid*>(QStringLiteral("bookGrid"));
}

// "name|permission string" of every row the grid shows.
inline QStringList gridRows(QWidget* editor)
{
    return UserSteps::gridRows(grid(editor));
}

inline void clickRow(QWidget* editor, int row)
{
    DataGrid* g = grid(editor);
    // A single click at the row's centre makes it current, without the double-click that opens the
    // edit window.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, UserSteps::rowCentre(g, row));
}

inline void doubleClickRow(QWidget* editor, int row)
{
    UserSteps::doubleClickRow(grid(editor), row);
}

inline QComboBox* combo(QWidget* editor, const char* name)
{
    return editor->findChild<QComboBox*>(QString::fromUtf8(name));
}

// The entries of a drop-down list, the selected one in brackets.
inline QStringList entries(QWidget* editor, const char* name)
{
    QComboBox* list = combo(editor, name);
    QStringList result;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->itemText(i);
        // For entries A, B and C with B selected, the result is A, [B], C.
        result.append(i == list->currentIndex() ? QLatin1Char('[') + text + QLatin1Char(']') : text);
    }
    return result;
}

// Chooses an entry with the keyboard, as a user does in a drop-down list.
inline void choose(QWidget* editor, const char* name, const QString& entry)
{
    QComboBox* list = combo(editor, name);
    const int index = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // On failure QVERIFY returns only from this helper, so no keys are sent; the caller must check
    // QTest::currentTestFailed() to stop.
    QVERIFY(index >= 0);
    // Home goes to the first entry, then one Down per step; index 2, for example, sends Home,
    // Down, Down.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    // Confirms that the key presses reached the entry that findText located.
    QCOMPARE(list->currentIndex(), index);
}

inline QListWidget* listBox(QWidget* form, const char* name)
{
    return form->findChild<QListWidget*>(QString::fromUtf8(name));
}

inline QStringList items(QWidget* form, const char* name)
{
    QListWidget* list = listBox(form, name);
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

inline void doubleClickItem(QWidget* form, const char* name, const QString& text)
{
    QListWidget* list = listBox(form, name);
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // On failure the missing text is named in the test log.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The press and release come first, then the double-click press, the order a real mouse sends
    // them in.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline AddBookWindow* openAddWindow(QWidget* editor)
{
    UserSteps::click(editor, "addBookButton");
    auto* window = editor->findChild<AddBookWindow*>(QStringLiteral("addBookWindow"));
    // Gives null if the click opened nothing or the window was hidden again.
    return window && window->isVisible() ? window : nullptr;
}

inline EditBookWindow* openEditWindow(QWidget* editor, int row)
{
    doubleClickRow(editor, row);
    auto* window = editor->findChild<EditBookWindow*>(QStringLiteral("editBookWindow"));
    // As with the add window, a double-click that leaves the edit window hidden gives null.
    return window && window->isVisible() ? window : nullptr;
}

} // namespace BookSteps
