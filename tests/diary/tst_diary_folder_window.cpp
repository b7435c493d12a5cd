/*
 * Tests the folder editor opened from the diary window. It checks listing in table order and
 * refusing invalid adds, renames and deletes with a single error prompt. It also checks that
 * confirmed changes reach the folder table, the editor's list, the window's folder box, the tree
 * and stored entries. Each test builds a Fixture that seeds folders, rebuilds the window and opens
 * the editor. Questions are answered from answers queued on prompt before the button is clicked.
 */
#include "DiaryFixture.h"
#include "diary/DiaryFolderWindow.h"

#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Extends DiaryFixture with the folder editor's named widgets and text views of its list, the
// diary's folder box and the stored folder rows.
struct Fixture : DiaryFixture
{
    DiaryFolderWindow* folders = nullptr;

    // Folders exist before the run, as a diary of an earlier run left them.
    explicit Fixture(const QStringList& existing = {QStringLiteral("Work"), QStringLiteral("家")})
    {
        // The base constructor has already built a window, so after seeding, restart() makes a new
        // one that reads these folders.
        for (const QString& name : existing)
            t.db().execute(QStringLiteral("INSERT INTO files_leibie (wenjianjia) VALUES (?)"), {name});
        restart();
        QTest::mouseClick(child<QToolButton>("editFoldersButton"), Qt::LeftButton);
        folders = window->folderWindow();
    }

    template <typename T> T* folderChild(const char* name) const
    {
        return folders->findChild<T*>(QString::fromUtf8(name));
    }
    QListWidget* list() const { return folderChild<QListWidget>("folderList"); }
    QLineEdit* name() const { return folderChild<QLineEdit>("folderName"); }
    void click(const char* button) { QTest::mouseClick(folderChild<QPushButton>(button), Qt::LeftButton); }
    void select(const QString& folder)
    {
        const QList<QListWidgetItem*> found = list()->findItems(folder, Qt::MatchExactly);
        // A failed match is recorded, but only this helper returns early; the calling test goes
        // on.
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(found.first()).center());
    }

    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row)
            names << list()->item(row)->text();
        return names;
    }
    // The folder box's entries, which begin with an empty entry ahead of the folders.
    QStringList boxEntries() const
    {
        QStringList names;
        for (int index = 0; index < folderBox()->count(); ++index)
            names << folderBox()->itemText(index);
        return names;
    }
    QStringList stored()
    {
        // Rows come in id order, so a renamed folder keeps its position.
        return t.column(QStringLiteral("SELECT wenjianjia FROM files_leibie ORDER BY id"));
    }
};

} // namespace

class DiaryFolderWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs under the Chinese (China) default locale, so locale-dependent text matches
    // the expectations.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void showsFoldersInTableOrder()
    {
        Fixture f;
        QVERIFY(f.folders->isVisible());
        QCOMPARE(f.folders->windowTitle(), QStringLiteral("编辑类别"));
        QCOMPARE(f.listed(), (QStringList{QStringLiteral("Work"), QStringLiteral("家")}));
        QCOMPARE(f.boxEntries(), (QStringList{QString(), QStringLiteral("Work"), QStringLiteral("家")}));
        f.select(QStringLiteral("家"));
        QCOMPARE(f.name()->text(), QStringLiteral("家"));
    }

    // Each row gives the folder to select first (empty for none), the text typed into the name
    // box, the button, the expected error message and the item selected afterwards.
    void refusals_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("selectedAfter");

        QTest::newRow("add blank") << QString() << QStringLiteral("   ") << QByteArray("addButton")
                                   << QStringLiteral("请输入新类别") << QString();
        // Names are compared trimmed and without regard to case, so " wORK " is refused as Work,
        // which then becomes the selection.
        QTest::newRow("add existing in other case")
            << QString() << QStringLiteral(" wORK ") << QByteArray("addButton")
            << QStringLiteral("已存在该类别，不能再添加") << QStringLiteral("Work");
        QTest::newRow("rename without selection")
            << QString() << QStringLiteral("新") << QByteArray("renameButton")
            << QStringLiteral("请先选择需要修改的类别") << QString();
        QTest::newRow("rename to blank")
            << QStringLiteral("Work") << QStringLiteral("  ") << QByteArray("renameButton")
            << QStringLiteral("请先填写新的类别名") << QStringLiteral("Work");
        QTest::newRow("rename to existing")
            << QStringLiteral("Work") << QStringLiteral("家") << QByteArray("renameButton")
            << QStringLiteral("已存在该类别名，不能修改") << QStringLiteral("Work");
        // Renaming a folder to itself in another case is refused like any clash.
        QTest::newRow("rename to itself in other case")
            << QStringLiteral("Work") << QStringLiteral("WORK") << QByteArray("renameButton")
            << QStringLiteral("已存在该类别名，不能修改") << QStringLiteral("Work");
        QTest::newRow("delete without selection")
            << QString() << QStringLiteral("家") << QByteArray("deleteButton")
            << QStringLiteral("请先选择需要删除的类别") << QString();
    }

    void refusals()
    {
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QByteArray, button);
        QFETCH(QString, message);
        QFETCH(QString, selectedAfter);
        Fixture f;
        if (!selected.isEmpty())
            f.select(selected);
        UserTyping::replaceText(f.name(), typed);
        f.click(button.constData());
        // A refusal shows exactly one prompt, with the error icon, and leaves both the table and
        // the list as seeded.
        QCOMPARE(f.prompt.shown().size(), 1);
        QCOMPARE(f.prompt.lastText(), message);
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QCOMPARE(f.stored(), (QStringList{QStringLiteral("Work"), QStringLiteral("家")}));
        QCOMPARE(f.listed(), (QStringList{QStringLiteral("Work"), QStringLiteral("家")}));
        QListWidgetItem* current = f.list()->currentItem();
        // An item counts as selected only when it is both current and selected.
        QCOMPARE(current && current->isSelected() ? current->text() : QString(), selectedAfter);
    }

    void addAsksThenAppendsEverywhere_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void addAsksThenAppendsEverywhere()
    {
        QFETCH(bool, yes);
        Fixture f;
        const QString treeBefore = f.treeText();
        // Surrounding blanks are trimmed before both the question and the insert.
        UserTyping::replaceText(f.name(), QStringLiteral("  It's 旅行  "));
        // The answer is queued before the click because the question is asked during it.
        f.prompt.queueAnswer(yes ? Prompt::Answer::Yes : Prompt::Answer::No);
        f.click("addButton");
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("真的要添加类别【It's 旅行】吗?")});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        const QStringList before{QStringLiteral("Work"), QStringLiteral("家")};
        // Yes appends the folder at the end of the table, list and box and makes it current; No
        // changes nothing.
        const QStringList after = yes ? before + QStringList{QStringLiteral("It's 旅行")} : before;
        QCOMPARE(f.stored(), after);
        QCOMPARE(f.listed(), after);
        QCOMPARE(f.boxEntries(), QStringList{QString()} + after);
        if (yes)
            QCOMPARE(f.list()->currentItem()->text(), QStringLiteral("It's 旅行"));
        // The tree shows a new folder only once an entry is saved into it.
        QCOMPARE(f.treeText(), treeBefore);
    }

    void renameMovesEntriesAndFollowsInTheDiaryWindow()
    {
        Fixture f;
        // The saved entry sits in Work and a new unsaved tab also has Work chosen, so the rename
        // must reach both the stored row and the open tab.
        const QString key =
            f.writeEntry(QStringLiteral("周报"), QStringLiteral("正文"), QStringLiteral("Work"));
        f.window->newDocument();
        f.chooseFolder(QStringLiteral("Work"));
        f.select(QStringLiteral("Work"));
        UserTyping::replaceText(f.name(), QStringLiteral("工作"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click("renameButton");
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("真的要把类别【Work】修改成【工作】吗？")});
        QCOMPARE(f.stored(), (QStringList{QStringLiteral("工作"), QStringLiteral("家")}));
        QCOMPARE(f.listed(), (QStringList{QStringLiteral("工作"), QStringLiteral("家")}));
        QCOMPARE(f.boxEntries(), (QStringList{QString(), QStringLiteral("工作"), QStringLiteral("家")}));
        QCOMPARE(f.folderBox()->currentText(), QStringLiteral("工作"));
        QCOMPARE(f.window->activeTab()->folder(), QStringLiteral("工作"));
        QCOMPARE(f.treeText(), QStringLiteral("日记[工作[周报{2024/3/15 09:30:00}],家]"));
        // The entry open in the first tab was moved too; saving it again keeps the new name.
        f.window->openEntry(key);
        f.type(QStringLiteral("。"));
        f.tool("saveTool")->trigger();
        // The row keeps its date, time and title and carries the new folder name.
        QCOMPARE(f.rows(), QStringList{key + QStringLiteral("|2024-03-15|09:30:00|周报|工作")});
    }

    void deleteLeavesEntriesUnfiled()
    {
        Fixture f;
        const QString key =
            f.writeEntry(QStringLiteral("游记"), QStringLiteral("正文"), QStringLiteral("家"));
        f.select(QStringLiteral("家"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click("deleteButton");
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("真的要删除类别【家】吗?")});
        // Deleting removes only the folder row. The entry stays, filed under an empty name rather
        // than NULL, which rows() would show as NULL.
        QCOMPARE(f.stored(), QStringList{QStringLiteral("Work")});
        QCOMPARE(f.listed(), QStringList{QStringLiteral("Work")});
        QCOMPARE(f.name()->text(), QString());
        QCOMPARE(f.boxEntries(), (QStringList{QString(), QStringLiteral("Work")}));
        QCOMPARE(f.rows(), QStringList{key + QStringLiteral("|2024-03-15|09:30:00|游记|")});
        // The folder box falls back to its leading empty entry.
        QCOMPARE(f.folderBox()->currentIndex(), 0);
        // The deleted folder stays in the tree until the next run, which lists the entry as unfiled.
        QCOMPARE(f.treeText(), QStringLiteral("日记[Work,家[游记{2024/3/15 09:30:00}]]"));
        f.restart();
        QCOMPARE(f.treeText(), QStringLiteral("日记[Work,游记{2024/3/15 09:30:00}]"));
    }
};

// QTEST_MAIN creates a full application, which the widgets need.
QTEST_MAIN(DiaryFolderWindowTest)
#include "tst_diary_folder_window.moc"
