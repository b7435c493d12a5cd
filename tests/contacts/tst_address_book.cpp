/*
 * Drives the address book window end to end through a per-test Fixture, and checks the results in
 * the prompts, the database and the grid. The Fixture builds on ServicesFixture, which supplies
 * `t`, `prompt`, `settings`, `session` and `context`. Each test seeds categories, contacts and
 * column settings straight into the database. It then either calls open() or waits for the column
 * timer, and works the UI through object names: actions under the window, and buttons, edits and
 * boxes inside child windows. Every confirmation a test expects to accept needs a
 * `prompt.queueAnswer(Yes)` queued before the click that shows it. Afterwards `prompt.texts()`
 * lists every message shown, in order, until `prompt.clear()`.
 */
#include "FailingReads.h"
#include "ModalAnswer.h"
#include "PasswordPromptAnswer.h"
#include "ServicesFixture.h"
#include "UserTyping.h"
#include "contacts/AddressBookWindow.h"
#include "contacts/CategoryWindow.h"
#include "contacts/EditContactWindow.h"
#include "contacts/FieldWindow.h"
#include "contacts/NewContactWindow.h"
#include "data/grid/DataGrid.h"
#include "data/spreadsheet/SpreadsheetReader.h"
#include "users/PasswordCheckWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Joins the category id and all fifteen fields of each contact with '|' in insertion order, so one
// string covers a whole stored row. In SQLite a NULL operand makes the whole || result NULL.
const QString fieldValues = QStringLiteral(
    "SELECT leibie || '|' || field1 || '|' || field2 || '|' || field3 || '|' || field4 || '|' || "
    "field5 || '|' || field6 || '|' || field7 || '|' || field8 || '|' || field9 || '|' || "
    "field10 || '|' || field11 || '|' || field12 || '|' || field13 || '|' || field14 || '|' || "
    "field15 FROM txl ORDER BY id");

// Each test constructs its own Fixture, so the window and the base-class services it uses live
// only for that test.
struct Fixture : ServicesFixture
{
    // Base classes are initialised before members, so `context` already exists when the window is
    // built from it.
    AddressBookWindow window{context};

    // Runs after `window` has been constructed, because members are initialised before the
    // constructor body.
    Fixture()
    {
        session.userName = QStringLiteral("admin");
        session.displayName = Session::administratorName();
    }

    // findChild searches all descendants by default. qFatal ends the whole run with the missing
    // name printed, rather than letting a null pointer be used after an object name changes.
    template <typename T> T* child(QWidget* parent, const QString& name)
    {
        T* found = parent->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    // Actions are looked up under the main window only, by objectName.
    void trigger(const char* action) { child<QAction>(&window, QString::fromUtf8(action))->trigger(); }
    void click(QWidget* parent, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(parent, QString::fromUtf8(button)), Qt::LeftButton);
    }

    // Lays out the columns right away. The layout test shows that, without this call, the grid
    // stays empty until the three-second columnTimer fires.
    void open()
    {
        window.openWindow();
        window.setUpColumns(true);
    }

    // last_insert_rowid is per connection, so it returns this insert's id as long as execute and
    // scalar share the same db() connection.
    qint64 addCategory(const QString& name)
    {
        t.db().execute(QStringLiteral("INSERT INTO txl_leibie(name) VALUES (?)"), {name});
        return t.db().scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

    // Always binds sixteen values: the category, then fifteen fields. QStringList::value returns a
    // default QString past the end of the list, so {"张三"} fills field1 and leaves the others
    // without text. rows() then shows "朋友|张三|" with an empty third cell.
    void addContact(qint64 category, const QStringList& values)
    {
        QVariantList bound{category};
        for (int n = 0; n < 15; ++n)
            bound.append(values.value(n));
        t.db().execute(
            QStringLiteral("INSERT INTO txl(leibie, field1, field2, field3, field4, field5, field6, "
                           "field7, field8, field9, field10, field11, field12, field13, field14, "
                           "field15) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            bound);
    }

    QComboBox* filter() { return child<QComboBox>(&window, QStringLiteral("categoryFilter")); }
    QStringList filterTexts()
    {
        QStringList texts;
        for (int i = 0; i < filter()->count(); ++i)
            texts << filter()->itemText(i);
        return texts;
    }
    // Calling setCurrentIndex from code does not emit activated, so the signal is sent by hand to
    // run the same handler a user's choice would. An unknown text gives index -1, which clears the
    // box and emits activated(-1).
    void choose(QComboBox* box, const QString& text)
    {
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }

    // The shown columns as "title:width".
    QStringList columns()
    {
        QStringList list;
        DataGrid* grid = window.grid();
        // Walks the columns in visibleColumns order and reads each width from the header section,
        // giving entries such as "分类:100".
        for (int column : grid->visibleColumns())
            list << grid->model()->headerData(column, Qt::Horizontal).toString() + QLatin1Char(':') +
                        QString::number(grid->horizontalHeader()->sectionSize(column));
        return list;
    }
    // The shown cells of every row, the first three shown columns only.
    QStringList rows()
    {
        QStringList list;
        DataGrid* grid = window.grid();
        // Empty cells still add their separator, so a row with one filled field reads "家人|乙|".
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList cells;
            // mid(0, 3) takes at most three columns, so rows with fewer shown columns still work.
            for (int column : grid->visibleColumns().mid(0, 3))
                cells << grid->cellText(row, column);
            list << cells.join(QLatin1Char('|'));
        }
        return list;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        DataGrid* grid = window.grid();
        // Clicks the centre of the row's first shown cell through the viewport, so selection goes
        // through the normal mouse path. Ctrl or Shift can be passed for multi-selection. The grid
        // needs at least one shown column and the row must exist.
        const QModelIndex index = grid->model()->index(row, grid->visibleColumns().first());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
    }

    QWidget* categories() { return window.categoryWindow(); }
    void typeCategory(const QString& name)
    {
        UserTyping::replaceText(child<QLineEdit>(categories(), QStringLiteral("nameEdit")), name);
    }
};

} // namespace

class AddressBookTest : public QObject
{
    Q_OBJECT

private slots:
    // Walks the category window through every rejection and every success, and checks that the
    // filter box and the grid follow each change.
    void categoriesAreKeptInTheCategoryWindowAndTheFilterFollows()
    {
        Fixture f;
        f.open();
        QVERIFY(f.window.isVisible());
        QVERIFY(f.window.isMaximized());
        QVERIFY(f.window.isModal());
        QVERIFY(f.window.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(f.window.windowTitle(), QStringLiteral("通讯录"));
        QCOMPARE(f.filterTexts(), QStringList{"全部"});
        // With no categories stored, New only prompts the user to add one first.
        f.trigger("newAction");
        QCOMPARE(f.prompt.texts(), QStringList{"请先点击【编辑分类】添加分类"});
        f.prompt.clear();

        f.trigger("categoryAction");
        QVERIFY(f.categories()->isVisible());
        QCOMPARE(f.categories()->windowTitle(), QStringLiteral("编辑类别"));
        // With the list empty, rename and delete each prompt and do nothing.
        f.click(f.categories(), "renameButton");
        f.click(f.categories(), "deleteButton");
        // A name of only spaces counts as empty, and the reserved name of the "all" filter entry
        // is refused.
        f.typeCategory(QStringLiteral("  "));
        f.click(f.categories(), "addButton");
        f.typeCategory(QStringLiteral("全部"));
        f.click(f.categories(), "addButton");
        // The surrounding spaces are trimmed: both the confirmation and the stored row use "朋友".
        f.typeCategory(QStringLiteral(" 朋友 "));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(f.categories(), "addButton");
        // The duplicate is reported only after the confirmation is answered, so this add shows two
        // prompts. That is why three answers are queued for three adds while the list gains only
        // two rows.
        f.typeCategory(QStringLiteral("朋友"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(f.categories(), "addButton");
        f.typeCategory(QStringLiteral("同事"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(f.categories(), "addButton");
        QCOMPARE(f.prompt.texts(), (QStringList{"请选择需要修改的类别", "请选择要删除的类别", "请输入新类别",
                                                "类别名不能为【全部】", "真的要添加类别【朋友】吗?",
                                                "真的要添加类别【朋友】吗?", "已存在该类别，不能再添加",
                                                "真的要添加类别【同事】吗?"}));
        // Index 4 is the first add confirmation; add confirmations carry the warning icon.
        QCOMPARE(f.prompt.shown()[4].icon, Prompt::Icon::Warning);
        QCOMPARE(f.t.column(QStringLiteral("SELECT name FROM txl_leibie ORDER BY id")),
                 (QStringList{"朋友", "同事"}));
        QCOMPARE(f.filterTexts(), (QStringList{"全部", "朋友", "同事"}));
        auto* list = f.child<QComboBox>(f.categories(), QStringLiteral("categoryList"));
        // After an add the list selects the newest category and the name edit is emptied.
        QCOMPARE(list->currentText(), QStringLiteral("同事"));
        QCOMPARE(f.child<QLineEdit>(f.categories(), QStringLiteral("nameEdit"))->text(), QString());

        const qint64 friends =
            f.t.db().scalar(QStringLiteral("SELECT id FROM txl_leibie WHERE name = '朋友'")).toLongLong();
        const qint64 work =
            f.t.db().scalar(QStringLiteral("SELECT id FROM txl_leibie WHERE name = '同事'")).toLongLong();
        // The contacts go straight into the database; choosing the filter reloads the grid from it
        // in id order.
        f.addContact(friends, {"张三"});
        f.addContact(work, {"王五"});
        f.addContact(friends, {"李四"});
        f.choose(f.filter(), QStringLiteral("朋友"));
        QCOMPARE(f.rows(), (QStringList{"朋友|张三|", "朋友|李四|"}));

        f.prompt.clear();
        // Contacts refer to their category by id (see fieldValues). After the rename, the same
        // rows show the new name, and the filter keeps the renamed entry selected.
        f.choose(list, QStringLiteral("朋友"));
        f.typeCategory(QStringLiteral("老友"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(f.categories(), "renameButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要把类别【朋友】改成【老友】吗?"});
        QCOMPARE(f.filterTexts(), (QStringList{"全部", "老友", "同事"}));
        QCOMPARE(f.filter()->currentText(), QStringLiteral("老友"));
        QCOMPARE(f.rows(), (QStringList{"老友|张三|", "老友|李四|"}));

        f.prompt.clear();
        f.choose(list, QStringLiteral("同事"));
        {
            // The password window is answered with nothing, as a cancel. The delete then reports a
            // failure with the error icon, and all three contacts remain.
            PasswordPromptAnswer<PasswordCheckWindow> cancel(std::nullopt);
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            f.click(f.categories(), "deleteButton");
            QCOMPARE(cancel.prompts, QStringList{"请输入登录密码"});
        }
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"真的要删除类别【同事】吗?注意：所属该类别的数据将被一同删除", "删除失败"}));
        QCOMPARE(f.prompt.shown()[1].icon, Prompt::Icon::Error);
        QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM txl")), QStringList{"3"});
        f.prompt.clear();
        {
            // With a password given, the category and its only contact go, and only the two
            // contacts of the remaining category stay. No failure prompt follows.
            PasswordPromptAnswer<PasswordCheckWindow> password(QStringLiteral("123456"));
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            f.click(f.categories(), "deleteButton");
            QCOMPARE(password.times(), 1);
        }
        QCOMPARE(f.prompt.texts(),
                 QStringList{"真的要删除类别【同事】吗?注意：所属该类别的数据将被一同删除"});
        QCOMPARE(f.t.column(QStringLiteral("SELECT name FROM txl_leibie")), QStringList{"老友"});
        QCOMPARE(f.t.column(QStringLiteral("SELECT field1 FROM txl ORDER BY id")),
                 (QStringList{"张三", "李四"}));
        QCOMPARE(f.filterTexts(), (QStringList{"全部", "老友"}));
        // Closing the category window leaves the filter list as it was; choosing the "all" entry
        // shows every remaining contact.
        f.categories()->close();
        f.choose(f.filter(), QStringLiteral("全部"));
        QCOMPARE(f.rows(), (QStringList{"老友|张三|", "老友|李四|"}));
    }

    // Column settings come from txl_zd. A vDisplay of 0, or the text 'False', hides a field. A
    // NULL vSize gives width 100, and the category column always comes first. Here fields 3 and
    // above are hidden, field 1 is renamed with width 60, and field 2 keeps its defaults.
    void columnsAreLaidOutThreeSecondsAfterCreationFromTheConfiguration()
    {
        Fixture f;
        f.t.db().execute(QStringLiteral("UPDATE txl_zd SET vDisplay = 0 WHERE vField > 3"));
        f.t.db().execute(
            QStringLiteral("UPDATE txl_zd SET vDisplay = 'False', vName = '公司' WHERE vField = 3"));
        f.t.db().execute(QStringLiteral("UPDATE txl_zd SET vSize = 60, vName = '名字' WHERE vField = 1"));
        f.addContact(f.addCategory(QStringLiteral("家人")), {"张三", "男", "甲公司"});
        // No open() call here, so the window's own single-shot timer is the only thing that lays
        // out the columns.
        auto* timer = f.child<QTimer>(&f.window, QStringLiteral("columnTimer"));
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 3000);
        // Before the timer fires the grid has no rows, even though a contact exists.
        QCOMPARE(f.window.grid()->model()->rowCount(), 0);
        // Polls until the timer has fired, allowing up to twenty seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 20000);
        QCOMPARE(f.columns(), (QStringList{"分类:100", "名字:60", "性别:100"}));
        QCOMPARE(f.window.grid()->model()->rowCount(), 1);
    }

    // With the default settings, all fifteen fields plus the category show at width 100. The field
    // window then edits names, widths and visibility.
    void fieldWindowChangesTheColumnsAndTheForms()
    {
        Fixture f;
        const qint64 family = f.addCategory(QStringLiteral("家人"));
        f.addContact(family, {"张三", "男", "甲公司"});
        f.open();
        QCOMPARE(f.columns().mid(0, 4), (QStringList{"分类:100", "姓名:100", "性别:100", "单位:100"}));
        QCOMPARE(f.columns().size(), 16);

        f.trigger("fieldAction");
        QWidget* fields = f.window.fieldWindow();
        QVERIFY(fields->isVisible());
        QCOMPARE(f.child<QLineEdit>(fields, QStringLiteral("name2"))->text(), QStringLiteral("性别"));
        // A NULL width shows as an empty size edit.
        QCOMPARE(f.child<QLineEdit>(fields, QStringLiteral("size2"))->text(), QString());
        QVERIFY(f.child<QCheckBox>(fields, QStringLiteral("Check2"))->isChecked());

        auto* displayAll = f.child<QCheckBox>(fields, QStringLiteral("displayAll"));
        // The all-fields box writes vDisplay for every row at once, as 1 and then 0, with no
        // confirmation.
        displayAll->click();
        QCOMPARE(f.t.column(QStringLiteral("SELECT DISTINCT vDisplay FROM txl_zd")), QStringList{"1"});
        displayAll->click();
        QCOMPARE(f.t.column(QStringLiteral("SELECT DISTINCT vDisplay FROM txl_zd")), QStringList{"0"});
        // Each single box also writes immediately: ticking 1, 2 and 3 and then unticking 2 leaves
        // fields 1 and 3 shown.
        for (const char* box : {"Check1", "Check2", "Check3", "Check2"})
            f.child<QCheckBox>(fields, QString::fromUtf8(box))->click();
        QCOMPARE(f.t.column(QStringLiteral("SELECT vField FROM txl_zd WHERE vDisplay = 1 ORDER BY vField")),
                 (QStringList{"1", "3"}));
        QCOMPARE(f.prompt.texts(), QStringList());

        UserTyping::replaceText(f.child<QLineEdit>(fields, QStringLiteral("name3")),
                                QStringLiteral(" 公司 "));
        UserTyping::replaceText(f.child<QLineEdit>(fields, QStringLiteral("size3")), QStringLiteral("120"));
        // A width of "12a" fails validation. This happens only after the save is confirmed: the
        // error is shown, focus moves to size1, and nothing is written, so field 3 still reads
        // "单位|null".
        UserTyping::replaceText(f.child<QLineEdit>(fields, QStringLiteral("size1")), QStringLiteral("12a"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(fields, "saveButton");
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要保存当前字段设置吗", "请输入大于0的数字"}));
        QCOMPARE(fields->focusWidget(), f.child<QLineEdit>(fields, QStringLiteral("size1")));
        QCOMPARE(f.t.column(QStringLiteral("SELECT vName || '|' || ifnull(vSize, 'null') FROM txl_zd "
                                           "WHERE vField = 3")),
                 QStringList{"单位|null"});

        f.prompt.clear();
        // A leading zero is accepted: "080" is stored as the real 80.0. The name " 公司 " is stored
        // trimmed, and the empty size2 stays NULL.
        UserTyping::replaceText(f.child<QLineEdit>(fields, QStringLiteral("size1")), QStringLiteral("080"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(fields, "saveButton");
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要保存当前字段设置吗", "字段设置保存成功"}));
        QCOMPARE(f.prompt.shown()[1].icon, Prompt::Icon::Information);
        QCOMPARE(f.t.column(QStringLiteral("SELECT vName || '|' || ifnull(vSize, 'null') FROM txl_zd "
                                           "WHERE vField <= 3 ORDER BY vField")),
                 (QStringList{"姓名|80.0", "性别|null", "公司|120.0"}));

        // Saving does not relayout the grid while the field window is open; closing it applies the
        // new names, widths and visibility.
        QCOMPARE(f.columns().size(), 16);
        fields->close();
        QCOMPARE(f.columns(), (QStringList{"分类:100", "姓名:80", "公司:120"}));
        QCOMPARE(f.rows(), QStringList{"家人|张三|甲公司"});

        // The new-contact form shows one panel per shown field. Each panel's field%1 edit holds
        // the field's name, not a value.
        f.trigger("newAction");
        QWidget* form = f.window.newContactWindow();
        QVERIFY(form->isVisible());
        QStringList shownRows;
        for (int n = 1; n <= 15; ++n) {
            if (f.child<QWidget>(form, QStringLiteral("panel%1").arg(n))->isVisible())
                shownRows << f.child<QLineEdit>(form, QStringLiteral("field%1").arg(n))->text();
        }
        QCOMPARE(shownRows, (QStringList{"姓名", "公司"}));
    }

    // With read failures sent to the prompt, a settings table holding fourteen of fifteen rows is
    // reported each time it is read. The field window then saves nothing and shows no prompt.
    void fieldWindowWritesNothingWhenTheConfigurationCannotBeRead()
    {
        Fixture f;
        reportReadFailuresTo(f.t.db(), f.prompt);
        f.t.db().execute(QStringLiteral("DELETE FROM txl_zd WHERE vField = 15"));
        f.open();
        QCOMPARE(f.prompt.texts(), QStringList{"读取数据出错：字段设置不完整：应有15个字段，只找到14个。"});
        f.prompt.clear();
        f.trigger("fieldAction");
        QWidget* fields = f.window.fieldWindow();
        QCOMPARE(f.prompt.texts(), QStringList{"读取数据出错：字段设置不完整：应有15个字段，只找到14个。"});
        f.prompt.clear();
        // These clicks would normally write at once, but the checks below find all fourteen rows
        // still shown and named.
        f.child<QCheckBox>(fields, QStringLiteral("displayAll"))->click();
        f.child<QCheckBox>(fields, QStringLiteral("Check1"))->click();
        f.click(fields, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM txl_zd WHERE vDisplay = 1 AND vName <> ''")),
                 QStringList{"14"});
    }

    // Fields 3 and 14 are hidden before opening, so the edit form hides their panels. Saving must
    // still keep their stored values.
    void hiddenFieldsKeepTheirValuesWhenAContactIsEdited()
    {
        Fixture f;
        const qint64 family = f.addCategory(QStringLiteral("家人"));
        const qint64 work = f.addCategory(QStringLiteral("同事"));
        QStringList values;
        for (int n = 1; n <= 15; ++n)
            values << QStringLiteral("值%1").arg(n);
        f.addContact(family, values);
        f.t.db().execute(QStringLiteral("UPDATE txl_zd SET vDisplay = 0 WHERE vField IN (3, 14)"));
        f.open();

        f.clickRow(0);
        f.trigger("editAction");
        QWidget* form = f.window.editContactWindow();
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("修改联系人"));
        QVERIFY(!f.child<QWidget>(form, QStringLiteral("panel3"))->isVisible());
        QVERIFY(!f.child<QWidget>(form, QStringLiteral("panel14"))->isVisible());
        QVERIFY(f.child<QWidget>(form, QStringLiteral("panel4"))->isVisible());
        auto* category = f.child<QComboBox>(form, QStringLiteral("categoryList"));
        QCOMPARE(category->currentText(), QStringLiteral("家人"));
        // The category box lists only the stored categories, without the "all" entry.
        QCOMPARE(category->count(), 2);
        UserTyping::replaceText(f.child<QLineEdit>(form, QStringLiteral("value1")),
                                QStringLiteral(" 新名字 "));
        f.choose(category, QStringLiteral("同事"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(form, "editButton");
        // The new name is stored trimmed and the category id changes, while the hidden fields 3
        // and 14 keep 值3 and 值14. The form stays open after a successful save.
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要修改该联系人吗？", "数据修改成功"}));
        QCOMPARE(f.t.column(fieldValues),
                 QStringList{QString::number(work) +
                             "|新名字|值2|值3|值4|值5|值6|值7|值8|值9|值10|值11|值12|值13|值14|值15"});
        QVERIFY(form->isVisible());
        QCOMPARE(f.rows(), QStringList{"同事|新名字|值2"});
    }

    // Delete with nothing selected shows only the selection hint. With rows picked by click and
    // Ctrl+click, one warning names the count.
    void deleteAsksOnceWithTheCountOfSelectedRows()
    {
        Fixture f;
        const qint64 family = f.addCategory(QStringLiteral("家人"));
        for (const char* name : {"甲", "乙", "丙", "丁"})
            f.addContact(family, {QString::fromUtf8(name)});
        f.open();
        f.trigger("deleteAction");
        QCOMPARE(f.prompt.texts(),
                 QStringList{"请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"});

        f.prompt.clear();
        // Rows 0, 2 and 3 are selected, so the count is 3 and only "乙" is left after a confirmed
        // delete.
        f.clickRow(0);
        f.clickRow(2, Qt::ControlModifier);
        f.clickRow(3, Qt::ControlModifier);
        f.trigger("deleteAction");
        // No answer is queued for this prompt, and the four rows stay.
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 3 条数据，真要删除吗？"});
        QCOMPARE(f.prompt.shown()[0].icon, Prompt::Icon::Warning);
        QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM txl")), QStringList{"4"});

        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.trigger("deleteAction");
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 3 条数据，真要删除吗？"});
        QCOMPARE(f.t.column(QStringLiteral("SELECT field1 FROM txl")), QStringList{"乙"});
        QCOMPARE(f.rows(), QStringList{"家人|乙|"});
        // The selection is emptied after the delete, so a second Delete would show the hint again.
        QCOMPARE(f.window.grid()->selectedRowCount(), 0);
    }

    // Search ignores the category filter and hidden fields, trims the typed text and treats it
    // literally.
    void searchLooksInEveryFieldOfEveryCategoryAsTyped()
    {
        Fixture f;
        const qint64 a = f.addCategory(QStringLiteral("甲类"));
        const qint64 b = f.addCategory(QStringLiteral("乙类"));
        f.addContact(a, {"O'Brien"});
        f.addContact(b, {"百分", "", "", "", "", "", "", "", "", "", "", "", "", "", "100%纯"});
        f.addContact(a, {"元宝", "", "", "", "", "", "", "", "", "", "", "", "", "", "1000"});
        f.t.db().execute(QStringLiteral("UPDATE txl_zd SET vDisplay = 0 WHERE vField = 15"));
        f.open();
        f.choose(f.filter(), QStringLiteral("甲类"));
        QCOMPARE(f.rows(), (QStringList{"甲类|O'Brien|", "甲类|元宝|"}));

        auto* search = f.child<QLineEdit>(&f.window, QStringLiteral("searchEdit"));
        // Text of only spaces counts as empty: the search prompts and puts focus back on the
        // search edit.
        UserTyping::replaceText(search, QStringLiteral("   "));
        f.trigger("searchAction");
        QCOMPARE(f.prompt.texts(), QStringList{"请输入查找的内容"});
        QCOMPARE(f.window.focusWidget(), search);

        // "%" matches only "100%纯" in the hidden field 15 of another category, and not "1000". So
        // the percent sign is matched as itself, not as a wildcard.
        UserTyping::replaceText(search, QStringLiteral("%"));
        f.trigger("searchAction");
        QCOMPARE(f.rows(), QStringList{"乙类|百分|"});
        // " o'b " is trimmed, matches "O'Brien" despite the case and the quote, and the quote does
        // not break the query.
        UserTyping::replaceText(search, QStringLiteral(" o'b "));
        f.trigger("searchAction");
        QCOMPARE(f.rows(), QStringList{"甲类|O'Brien|"});
        // Refresh drops the search and shows the selected category again.
        f.trigger("refreshAction");
        QCOMPARE(f.rows(), (QStringList{"甲类|O'Brien|", "甲类|元宝|"}));
    }

    // Each CheckTXLn box marks field n to be emptied after a save. Its ticked state comes from the
    // settings flag of the same name.
    void newContactsAreSavedAndTheTickedFieldsEmptied()
    {
        Fixture f;
        f.addCategory(QStringLiteral("家人"));
        f.addCategory(QStringLiteral("同事"));
        f.settings.setFlag(QStringLiteral("CheckTXL2"), true);
        f.open();
        // The form starts on the category chosen in the filter.
        f.choose(f.filter(), QStringLiteral("同事"));
        f.trigger("newAction");
        QWidget* form = f.window.newContactWindow();
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("新建联系人"));
        auto* category = f.child<QComboBox>(form, QStringLiteral("categoryList"));
        QCOMPARE(category->currentText(), QStringLiteral("同事"));
        QCOMPARE(category->count(), 2);
        QVERIFY(f.child<QCheckBox>(form, QStringLiteral("CheckTXL2"))->isChecked());
        QVERIFY(!f.child<QCheckBox>(form, QStringLiteral("CheckTXL1"))->isChecked());

        UserTyping::replaceText(f.child<QLineEdit>(form, QStringLiteral("value1")), QStringLiteral(" 张三 "));
        UserTyping::replaceText(f.child<QLineEdit>(form, QStringLiteral("value2")), QStringLiteral("男"));
        UserTyping::replaceText(f.child<QLineEdit>(form, QStringLiteral("value3")), QStringLiteral("甲公司"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // After the save only value2 is emptied, because only CheckTXL2 is ticked. value1 keeps
        // its spaces in the edit, while the grid shows the trimmed name.
        f.click(form, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要保存该联系人吗？"});
        QCOMPARE(f.child<QLineEdit>(form, QStringLiteral("value1"))->text(), QStringLiteral(" 张三 "));
        QCOMPARE(f.child<QLineEdit>(form, QStringLiteral("value2"))->text(), QString());
        QCOMPARE(f.child<QLineEdit>(form, QStringLiteral("value3"))->text(), QStringLiteral("甲公司"));
        QCOMPARE(f.rows(), QStringList{"同事|张三|男"});

        // The clear-all box ticks every CheckTXL box and stores "1" for each in the ziduan table.
        f.child<QCheckBox>(form, QStringLiteral("clearAll"))->click();
        QCOMPARE(
            f.t.column(QStringLiteral("SELECT DISTINCT neirong FROM ziduan WHERE ziduan LIKE 'CheckTXL%'")),
            QStringList{"1"});
        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click(form, "saveButton");
        // With every box ticked, all fifteen edits are empty after the second save. That save
        // stored the texts still in the edits: the name, an empty field2 and the company.
        for (int n = 1; n <= 15; ++n)
            QCOMPARE(f.child<QLineEdit>(form, QStringLiteral("value%1").arg(n))->text(), QString());
        QCOMPARE(f.rows(), (QStringList{"同事|张三|男", "同事|张三|"}));
        // Both rows carry category id 2, the second category inserted by this test, and the
        // company that was stored before the edit was emptied.
        QCOMPARE(f.t.column(QStringLiteral("SELECT leibie || '|' || field1 || '|' || field3 FROM txl")),
                 (QStringList{"2|张三|甲公司", "2|张三|甲公司"}));

        form->close();
        f.choose(f.filter(), QStringLiteral("全部"));
        f.prompt.clear();
        f.trigger("newAction");
        // When the filter shows all categories, the form starts with no category, and Save asks
        // for one before any confirmation.
        QCOMPARE(category->currentIndex(), -1);
        f.click(form, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"请选择分类"});
    }

    // The proposed file name puts the filtered category in brackets. A chosen path without an
    // extension gets the format's extension added.
    void exportsProposeTheFilterInTheName()
    {
        Fixture f;
        const qint64 family = f.addCategory(QStringLiteral("家人"));
        f.addContact(family, {"张三", "男", "", "", "13800001111"});
        f.open();
        f.choose(f.filter(), QStringLiteral("家人"));
        const QString path = f.t.folder() + QStringLiteral("名片");
        f.prompt.queueFile(path);
        f.trigger("vcardAction");
        QCOMPARE(f.prompt.lastProposedPath(), QStringLiteral("通讯录[家人].vcf"));
        QCOMPARE(f.prompt.texts(), QStringList{"数据成功导出"});
        QFile file(path + QStringLiteral(".vcf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The card is UTF-8 with CRLF line ends. Field 1 fills N and FN, field 5 becomes the
        // mobile number, field 2 goes into the note with its field name, and the category becomes
        // CATEGORIES.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral(
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张三;;;;\r\nFN:张三\r\nTEL;TYPE=CELL:13800001111\r\n"
                     "NOTE:性别：男\r\nCATEGORIES:家人\r\nEND:VCARD\r\n"));

        f.prompt.clear();
        // After fields above 5 are hidden and the columns relaid, the spreadsheet holds only the
        // six shown columns. Empty cells read back as null QVariant values.
        f.t.db().execute(QStringLiteral("UPDATE txl_zd SET vDisplay = 0 WHERE vField > 5"));
        f.window.setUpColumns(true);
        f.prompt.queueFile(f.t.folder() + QStringLiteral("list"));
        f.trigger("exportAction");
        QCOMPARE(f.prompt.lastProposedPath(), QStringLiteral("通讯录[家人].xlsx"));
        QCOMPARE(f.prompt.texts(), QStringList{"数据成功导出"});
        QList<SheetRow> sheet;
        QString error;
        QVERIFY2(SpreadsheetReader::read(f.t.folder() + QStringLiteral("list.xlsx"), &sheet, &error),
                 qPrintable(error));
        QCOMPARE(sheet, (QList<SheetRow>{{"分类", "姓名", "性别", "单位", "职务", "手机"},
                                         {"家人", "张三", "男", QVariant(), QVariant(), "13800001111"}}));
    }

    // Slashes and backslashes in the category become underscores, so the proposed name stays a
    // single file name.
    void proposedNameStaysOneFileName()
    {
        Fixture f;
        f.addCategory(QStringLiteral("客户/供应商\\其他"));
        f.open();
        f.choose(f.filter(), QStringLiteral("客户/供应商\\其他"));
        // An empty file answer stands for a cancelled save dialog: nothing is exported and no
        // message is shown.
        f.prompt.queueFile(QString());
        f.trigger("exportAction");
        QCOMPARE(f.prompt.lastProposedPath(), QStringLiteral("通讯录[客户_供应商_其他].xlsx"));
        QCOMPARE(f.prompt.texts(), QStringList());
    }

    void printShowsThePreviewOfTheList()
    {
        Fixture f;
        f.addContact(f.addCategory(QStringLiteral("家人")), {"张三"});
        f.open();
        QString document;
        // Catches the preview dialog when it opens, records the printer's document name, and
        // rejects the dialog, so the test never blocks on it.
        ModalAnswer<QPrintPreviewDialog> preview([&document](QPrintPreviewDialog* dialog) {
            document = dialog->printer()->docName();
            dialog->reject();
        });
        f.trigger("printAction");
        // Print opens exactly one preview, and cancelling it shows no message.
        QCOMPARE(preview.times(), 1);
        QCOMPARE(document, QStringLiteral("通讯录"));
        QCOMPARE(f.prompt.texts(), QStringList());
    }
};

QTEST_MAIN(AddressBookTest)
#include "tst_address_book.moc"
