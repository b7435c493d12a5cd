/*
 * Extends the ledger page fixture with the record commands, their entry and edit windows and a
 * lookup-list store, over two books, 家庭 and 公司, whose lookup lists differ. Every operation the
 * commands guard goes through check, which logs the kind and asks the check window. The helpers
 * drive widgets by object name as a user would, through clicks, typing and context menus. They
 * read back both the widgets and the rows stored in table shouzhi. RenameAnswer and PasswordAnswer
 * answer the modal windows these actions open.
 */
#pragma once

#include "LedgerPageFixture.h"
#include "ModalAnswer.h"
#include "PasswordPromptAnswer.h"
#include "UserTyping.h"
#include "ledger/EntryWindow.h"
#include "ledger/ListRenameWindow.h"
#include "ledger/LookupListInfo.h"
#include "ledger/RecordCommands.h"
#include "ledger/RecordEditWindow.h"
#include "ledger/store/LookupListStore.h"
#include "users/OperationCheckWindow.h"
#include "users/store/OperationGuard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// The ledger page with its record commands and windows over two account books with lookup
// lists; the operation passwords go through the real check window.
class RecordWindowFixture : public LedgerPageFixture
{
public:
    // Indexes of the five lookup lists. field and listBox name their widgets one above the index,
    // e.g. Categories (2) gives field3 and RzListBox3.
    enum List
    {
        People,
        Methods,
        Categories,
        Items,
        Notes
    };

    // Members are built in declaration order after the base fixture, so the page already exists
    // when commands receives it, and guard exists before checkWindow takes it. The three checks
    // are handed over in the order entry, delete, modify.
    RecordWindowFixture()
        : guard(settings), checkWindow(context, guard),
          commands(context, *page,
                   {[this] { return check(OperationGuard::Kind::Entry); },
                    [this] { return check(OperationGuard::Kind::Delete); },
                    [this] { return check(OperationGuard::Kind::Modify); }},
                   page.get())
    {
        // Each book gets its id from addBook, and that id keys all of the book's lists.
        home = addBook(QStringLiteral("家庭"));
        office = addBook(QStringLiteral("公司"));
        addValues(home, QStringLiteral("people"), {QStringLiteral("张三"), QStringLiteral("Li Si")});
        addValues(home, QStringLiteral("fangshi"), {QStringLiteral("现金"), QStringLiteral("银行卡")});
        addValues(home, QStringLiteral("leibie"), {QStringLiteral("餐饮"), QStringLiteral("交通")});
        // Item lists are keyed by category name, so 餐饮 in 家庭 holds 午餐 and 晚餐, while 餐饮 in 公司 holds
        // only 午餐.
        addValues(home, QStringLiteral("餐饮"), {QStringLiteral("午餐"), QStringLiteral("晚餐")});
        addValues(home, QStringLiteral("交通"), {QStringLiteral("公交")});
        addValues(home, QStringLiteral("beizhu"), {QStringLiteral("聚餐")});
        addValues(office, QStringLiteral("people"), {QStringLiteral("王五")});
        addValues(office, QStringLiteral("fangshi"), {QStringLiteral("支票")});
        addValues(office, QStringLiteral("leibie"), {QStringLiteral("餐饮"), QStringLiteral("办公")});
        addValues(office, QStringLiteral("餐饮"), {QStringLiteral("午餐")});
        addValues(office, QStringLiteral("办公"), {QStringLiteral("文具")});
    }

    // The kind is logged before asking, so checkedKinds shows every check, passed or refused, in
    // call order.
    bool check(OperationGuard::Kind kind)
    {
        checkedKinds.append(kind);
        return checkWindow.check(kind);
    }

    // Values are added one by one, in the given order, under the key for that book.
    void addValues(int book, const QString& key, const QStringList& values)
    {
        for (const QString& value : values)
            lists.add(key, value, book);
    }

    EntryWindow* entry() const { return commands.entryWindow(); }
    RecordEditWindow* edit() const { return commands.editWindow(); }

    // Finds the tool bar and the action by object name and clicks the button the bar shows for
    // that action.
    void clickTool(const char* action) const
    {
        auto* bar = control<QToolBar>("ledgerToolBar");
        QTest::mouseClick(bar->widgetForAction(control<QAction>(action)), Qt::LeftButton);
    }

    // Logs in on 家庭 and opens the entry window with the tool bar's "录入".
    void openEntry(const QString& book = QStringLiteral("家庭"))
    {
        logIn(book);
        clickTool("entryAction");
        // Waits until the window is exposed so that later clicks reach it.
        QVERIFY(QTest::qWaitForWindowExposed(entry()));
    }

    // A click, with modifiers, and a double click on a row of the active grid.
    void clickRecord(int row, Qt::KeyboardModifiers modifiers = {}) const
    {
        DataGrid* grid = activeGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row));
    }
    // A single click comes first, as in a real double click, so the row is current before the
    // double click arrives.
    void doubleClickRecord(int row) const
    {
        DataGrid* grid = activeGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
    }
    // Takes the first column whose field is people. It scrolls that cell into view, so its visual
    // rectangle lies inside the viewport, and returns the rectangle's centre in viewport
    // coordinates.
    static QPoint cellCentre(DataGrid* grid, int row)
    {
        // The 人员 column: always shown.
        int column = 0;
        while (grid->columns().at(column).field != QLatin1String("people"))
            ++column;
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        return grid->visualRect(index).center();
    }

    // A missing child is logged with its name and returned as null, so a wrong object name shows
    // up in the test log.
    template <typename T> static T* child(QWidget* window, const QString& name)
    {
        auto* found = window->findChild<T*>(name);
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }
    static QComboBox* field(QWidget* window, int list)
    {
        return child<QComboBox>(window, QStringLiteral("field%1").arg(list + 1));
    }
    static QListWidget* listBox(QWidget* window, int list)
    {
        return child<QListWidget>(window, QStringLiteral("RzListBox%1").arg(list + 1));
    }
    static QLineEdit* lineEdit(QWidget* window, const char* name)
    {
        return child<QLineEdit>(window, QString::fromLatin1(name));
    }
    static void click(QWidget* window, const char* name)
    {
        QTest::mouseClick(child<QAbstractButton>(window, QString::fromLatin1(name)), Qt::LeftButton);
    }
    static QStringList values(QListWidget* list)
    {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items.append(list->item(row)->text());
        return items;
    }
    // Reads the entries without dropping the list down, unlike dropDown in the base fixture.
    static QStringList dropDownValues(QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }
    static QColor textColor(QComboBox* box) { return box->lineEdit()->palette().color(QPalette::Text); }
    // The text of the first selected entry, or an empty string when nothing is selected.
    static QString selected(QListWidget* list)
    {
        const QList<QListWidgetItem*> items = list->selectedItems();
        return items.isEmpty() ? QString() : items.constFirst()->text();
    }

    // Replaces a field's text as a user does.
    static void type(QComboBox* box, const QString& text) { UserTyping::replaceText(box->lineEdit(), text); }
    static void type(QLineEdit* edit, const QString& text) { UserTyping::replaceText(edit, text); }
    // Matches the whole text, case included, and scrolls to the entry before clicking its centre.
    static void clickValue(QListWidget* list, const QString& value)
    {
        const QList<QListWidgetItem*> found =
            list->findItems(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no value ") + value));
        list->scrollToItem(found.constFirst());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.constFirst()).center());
    }
    static void doubleClickValue(QListWidget* list, const QString& value)
    {
        const QList<QListWidgetItem*> found =
            list->findItems(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no value ") + value));
        const QPoint at = list->visualItemRect(found.constFirst()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // The entries of the context menu a list box (or a widget at a point) opens, as shown ("-" a separator,
    // "(off)" a disabled entry), after choosing the entry with the caption (none for an empty caption).
    static QStringList chooseFromMenu(QListWidget* list, const QString& caption)
    {
        return chooseFromMenu(list->viewport(), list->viewport()->rect().center(), caption);
    }
    // The single-shot timer is queued before the event is sent. When the target opens its menu
    // modally, the timer fires inside that menu's loop while sendEvent is still running. The
    // callback lists each visible action, picks the one whose text equals the caption and presses
    // Return on it. With no match, or a disabled match, it closes the menu. If no popup is active,
    // it does nothing.
    static QStringList chooseFromMenu(QWidget* target, const QPoint& at, const QString& caption)
    {
        QStringList shown;
        QTimer::singleShot(0, target, [&shown, caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (!action->isVisible())
                    continue;
                if (action->isSeparator()) {
                    shown.append(QStringLiteral("-"));
                    continue;
                }
                shown.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral("(off)")));
                if (action->text() == caption)
                    chosen = action;
            }
            if (!chosen || !chosen->isEnabled()) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // A mouse-reason event at the local point, with the matching global point, as a right
        // click would send.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &event);
        return shown;
    }

    // Every row of table shouzhi in id order, as "people|fangshi|leibie|xiang|szflag|beizhu|jine|
    // shuliang|zjia|zhangtao|datee".
    QStringList storedRecords()
    {
        // Each row becomes its eleven selected columns turned to text and joined with '|', in the
        // order of the select.
        QStringList rows;
        QSqlQuery q =
            t.db().query(QStringLiteral("SELECT people, fangshi, leibie, xiang, szflag, beizhu, jine, "
                                        "shuliang, zjia, zhangtao, datee FROM shouzhi ORDER BY id"));
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < 11; ++i)
                fields.append(q.value(i).toString());
            rows.append(fields.join(QLatin1Char('|')));
        }
        return rows;
    }
    // The stored values of one list of one book, as the lookup store loads them.
    QStringList storedList(int book, const QString& key) const { return lists.load(key, book); }

    // Switches the operation-password guards on with the initial passwords' period.
    void guardOperations(const QString& period)
    {
        // Turns the three guard flags on, then stores the three passwords with the same period for
        // each.
        for (const char* key : {"form3CheckBox3", "form3CheckBox4", "form3CheckBox5"})
            settings.setFlag(QString::fromLatin1(key), true);
        guard.savePasswords({QStringLiteral("in"), QStringLiteral("del"), QStringLiteral("mod")},
                            {period, period, period});
    }

    OperationGuard guard;
    OperationCheckWindow checkWindow;
    LookupListStore lists{t.db()};
    RecordCommands commands;
    // The kinds asked for through check, in call order.
    QList<OperationGuard::Kind> checkedKinds;
    // Book ids for 家庭 and 公司, set in the constructor.
    int home = 0;
    int office = 0;
};

// Answers the rename window: types the new value (and the old one when given) and presses "修改";
// the window closes itself or stays open by its own rules, after which it is closed.
class RenameAnswer : public ModalAnswer<ListRenameWindow>
{
public:
    // The answer logs what the window showed before any typing. It types the old value only when
    // one is given, then the new one, and presses the rename button. It then logs whether the
    // window is still visible and rejects a window that stayed open, so the modal call returns.
    explicit RenameAnswer(const QString& newValue, const QString& oldValue = {})
        : ModalAnswer<ListRenameWindow>([this, newValue, oldValue](ListRenameWindow* w) {
              shownOld.append(RecordWindowFixture::lineEdit(w, "oldValue")->text());
              shownNew.append(RecordWindowFixture::lineEdit(w, "newValue")->text());
              if (!oldValue.isEmpty())
                  RecordWindowFixture::type(RecordWindowFixture::lineEdit(w, "oldValue"), oldValue);
              RecordWindowFixture::type(RecordWindowFixture::lineEdit(w, "newValue"), newValue);
              RecordWindowFixture::click(w, "renameButton");
              stayedOpen.append(w->isVisible());
              if (w->isVisible())
                  w->reject();
          })
    {
    }

    // One entry per answered window: the old and new values the window showed when it opened.
    QStringList shownOld;
    QStringList shownNew;
    // For each answered window, whether it was still visible after the rename button was pressed.
    QList<bool> stayedOpen;
};

// Answers the operation-password check with a password and remembers its prompts.
using PasswordAnswer = PasswordPromptAnswer<OperationCheckWindow>;
