/*
 * Tests the ledger page's delete toolbar action on four records of the book 家庭. The tests cover an
 * empty page, the order in which a multiple selection is deleted, shift ranges, a deletion that
 * fails partway and is undone entirely, and the delete password being asked before the selection
 * is checked. A temporary trigger logs deleted notes, so both the order of deletion and whether it
 * was undone can be read back.
 */
#include "RecordWindowFixture.h"

using F = RecordWindowFixture;

namespace {

// Shown as information when delete is pressed with no record selected.
const QString hint = QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据");

// Four records of 家庭 in March, labelled a to d by their notes, expenditures of 1, 2, 4 and 8.
void addFourRecords(F& f)
{
    // 1 << i gives 1, 2, 4 and 8, so every set of remaining records has its own total: all four
    // sum to 15, and d alone is 8.
    const char* notes[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        f.addRecord(f.home, QDate(2024, 3, i + 1), QStringLiteral("-"), 1 << i,
                    QString::fromLatin1(notes[i]));
}

// The notes of deleted records in the order the database deleted them.
void logDeletions(F& f)
{
    // The trigger lives in the temporary schema and logs the note of each deleted record; rowid
    // order then gives the order of deletion.
    QVERIFY(f.t.db().execute(QStringLiteral("CREATE TEMP TABLE deleted(note TEXT)")));
    QVERIFY(f.t.db().execute(QStringLiteral("CREATE TEMP TRIGGER logDeletes AFTER DELETE ON main.shouzhi "
                                            "BEGIN INSERT INTO deleted VALUES(old.beizhu); END")));
}

QStringList deletedNotes(F& f)
{
    return f.t.column(QStringLiteral("SELECT note FROM deleted ORDER BY rowid"));
}

QStringList storedNotes(F& f)
{
    QStringList notes;
    for (const QString& row : f.storedRecords())
        notes.append(row.section(QLatin1Char('|'), 5, 5));
    return notes;
}

} // namespace

class RecordDeleteTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void emptyPageAsksNothing()
    {
        F f;
        // With the guard on but the page empty, no check is run and nothing is asked.
        f.guardOperations(QStringLiteral("1分钟"));
        f.logIn(QStringLiteral("家庭"));
        f.clickTool("deleteAction");
        QVERIFY(f.checkedKinds.isEmpty());
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void selectedRowsGoLastSelectedFirst()
    {
        F f;
        addFourRecords(f);
        logDeletions(f);
        f.logIn(QStringLiteral("家庭"));
        // Rows are selected in the order a, c, b.
        f.clickRecord(0);
        f.clickRecord(2, Qt::ControlModifier);
        f.clickRecord(1, Qt::ControlModifier);

        // No leaves all four records and keeps the three rows selected.
        f.prompt.queueAnswer(Prompt::Answer::No);
        f.clickTool("deleteAction");
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 3 条数据，真要删除吗？"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Warning);
        QCOMPARE(storedNotes(f).size(), 4);
        QCOMPARE(f.page->selectedRowCount(), 3);

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.clickTool("deleteAction");
        // Deletion runs in reverse order of selection: b, c, then a.
        QCOMPARE(deletedNotes(f), (QStringList{"b", "c", "a"}));
        QCOMPARE(storedNotes(f), QStringList{"d"});
        QCOMPARE(f.notes(), QStringList{"d"});
        // The footer total drops to d's 8.
        QCOMPARE(f.activeGrid()->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥8.00"));
        QCOMPARE(f.page->selectedRowCount(), 0);

        // Pressed again without a new selection: the hint, as information.
        f.clickTool("deleteAction");
        QCOMPARE(f.prompt.lastText(), hint);
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Information);
        QCOMPARE(storedNotes(f), QStringList{"d"});
    }

    void shiftSelectsARange()
    {
        F f;
        addFourRecords(f);
        f.logIn(QStringLiteral("家庭"));
        f.clickRecord(1);
        // Shift-clicking from row 1 to row 3 selects b, c and d.
        f.clickRecord(3, Qt::ShiftModifier);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.clickTool("deleteAction");
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 3 条数据，真要删除吗？"});
        QCOMPARE(storedNotes(f), QStringList{"a"});
        QCOMPARE(f.notes(), QStringList{"a"});
    }

    void aFailedDeletionLeavesEverything()
    {
        F f;
        addFourRecords(f);
        logDeletions(f);
        // Aborts any deletion of the record whose note is b.
        QVERIFY(f.t.db().execute(
            QStringLiteral("CREATE TEMP TRIGGER keepB BEFORE DELETE ON main.shouzhi "
                           "WHEN old.beizhu = 'b' BEGIN SELECT RAISE(ABORT, 'b is kept'); END")));
        f.logIn(QStringLiteral("家庭"));
        // Selected in the order d, b, a, so a is deleted first and then b fails.
        f.clickRecord(3);
        f.clickRecord(1, Qt::ControlModifier);
        f.clickRecord(0, Qt::ControlModifier);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.clickTool("deleteAction");

        // "a" went first, then "b" failed: the whole deletion is undone.
        QCOMPARE(f.prompt.texts().size(), 2);
        QVERIFY2(f.prompt.lastText().contains(QStringLiteral("b is kept")), qPrintable(f.prompt.lastText()));
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Error);
        QCOMPARE(storedNotes(f), (QStringList{"a", "b", "c", "d"}));
        // The log rows written by the trigger are undone together with the deletion, so the log is
        // empty.
        QCOMPARE(deletedNotes(f), QStringList());
        QCOMPARE(f.notes(), (QStringList{"a", "b", "c", "d"}));
        // The selection is kept and the footer still shows 15, which is 1 + 2 + 4 + 8.
        QCOMPARE(f.page->selectedRowCount(), 3);
        QCOMPARE(f.activeGrid()->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥15.00"));
    }

    void deleteAsksItsPasswordBeforeTheSelection()
    {
        F f;
        addFourRecords(f);
        f.guardOperations(QStringLiteral("1分钟"));
        f.logIn(QStringLiteral("家庭"));
        {
            // Cancelling the password dialog ends the command before any prompt appears.
            ModalAnswer<OperationCheckWindow> cancel([](OperationCheckWindow* c) { c->reject(); });
            f.clickTool("deleteAction");
            QCOMPARE(cancel.times(), 1);
        }
        QVERIFY(f.prompt.shown().isEmpty());

        PasswordAnswer answer(QStringLiteral("del"));
        f.clickTool("deleteAction");
        QCOMPARE(answer.prompts, QStringList{"请输入删除密码"});
        // With the password given but nothing selected, only the hint is shown.
        QCOMPARE(f.prompt.texts(), QStringList{hint});
        f.clickRecord(0);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.clickTool("deleteAction");
        // The third press needs no new password.
        QCOMPARE(answer.prompts.size(), 1);
        QCOMPARE(storedNotes(f), (QStringList{"b", "c", "d"}));
        // The guard was consulted on each of the three presses, each time for the Delete kind.
        QCOMPARE(f.checkedKinds, QList<OperationGuard::Kind>(3, OperationGuard::Kind::Delete));
    }
};

QTEST_MAIN(RecordDeleteTest)
#include "tst_record_delete.moc"
