/*
 * Drives the budget windows as a user would, on a page set up by BudgetPageFixture. Tests open the
 * new, edit and copy dialogs by clicking page buttons or double-clicking grid rows. A ModalAnswer
 * callback then works the modal dialog by picking list items, typing amounts and clicking buttons.
 * Each confirmation takes an answer queued just before the click, and the prompt texts and icons
 * are checked afterwards. Results are read from the dialog's widgets, the page grids and the
 * yusuanbiao rows; closing a dialog after a change must start the page's refresh timer, and
 * closing without one must leave it idle.
 */
#include "BudgetPageFixture.h"
#include "ModalAnswer.h"
#include "UserTyping.h"
#include "budget/BudgetCopyDialog.h"
#include "budget/BudgetEditDialog.h"
#include "budget/BudgetNewDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

using F = BudgetPageFixture;

namespace {

// Finds a list by object name; null when the window has none by that name.
QListWidget* list(QWidget* w, const char* name)
{
    return w->findChild<QListWidget*>(QString::fromLatin1(name));
}

// Texts of all rows in display order.
QStringList entries(QListWidget* box)
{
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts.append(box->item(row)->text());
    return texts;
}

// Text of the first selected item, or (none), so a missing selection still shows in the compared
// list.
QString selected(QListWidget* box)
{
    const QList<QListWidgetItem*> items = box->selectedItems();
    return items.isEmpty() ? QStringLiteral("(none)") : items.constFirst()->text();
}

// Clicks the centre of the item in the viewport, so the list's own selection handling runs.
// QVERIFY2 fails the test, naming the value, when no item matches exactly; in this void helper it
// only returns from pick.
void pick(QListWidget* box, const QString& value)
{
    const QList<QListWidgetItem*> found = box->findItems(value, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(value));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(found.constFirst()).center());
}

// Selecting everything first makes the typed text replace the current amount instead of adding to
// it.
void typeAmount(QWidget* w, const QString& text)
{
    auto* amount = w->findChild<QLineEdit*>(QStringLiteral("amountEdit"));
    amount->selectAll();
    UserTyping::typeText(amount, text);
}

void clickSave(QWidget* w)
{
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
}

// The lookup lists of 家庭 the windows offer.
void addLists(F& f)
{
    // Lists of 家庭. An item list is stored under its category's name, so picking 餐饮 offers 午餐 and
    // 晚餐.
    f.addList(LookupListStore::peopleKey(), {"张三", "Tom"});
    f.addList(LookupListStore::methodsKey(), {"现金", "信用卡"});
    f.addList(LookupListStore::categoriesKey(), {"餐饮", "交通"});
    f.addList(QStringLiteral("餐饮"), {"午餐", "晚餐"});
    f.addList(QStringLiteral("交通"), {"地铁"});
    // A people list of the office book, which the windows of 家庭 must not offer.
    f.addList(LookupListStore::peopleKey(), {"公司的人"}, f.office);
}

// Like the store test's dump but without ifnull, so the restriction columns here must hold empty
// text.
QStringList storedLines(F& f)
{
    return f.t.column(
        QStringLiteral("SELECT zhangtao || '|' || people || '|' || szflag || '|' || fangshi || '|' || leibie "
                       "|| '|' || xiangmu "
                       "|| '|' || iyear || '|' || imonth || '|' || ysjine FROM yusuanbiao ORDER BY id"));
}

} // namespace

class BudgetWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected money and month texts, ￥ with digit grouping and 2015年3月, are written for this
    // locale, set once for all tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void newWindowAddsLinesAndStaysOpen()
    {
        F f;
        addLists(f);
        // A 30 expenditure for 张三/现金/餐饮/午餐, so the first line shows an actual of 30.
        insertRecord(f.t.db(), f.home, "2015-03-02", "-", QStringLiteral("张三"), "现金", "餐饮", "午餐", 30);
        f.show();
        // Counts report preparations, to show the report is rebuilt once when the window closes.
        QSignalSpy prepared(&f.page->report(), &Report::prepared);

        QStringList seen;
        ModalAnswer<BudgetNewDialog> answer([&](BudgetNewDialog* w) {
            seen << w->windowTitle() << w->findChild<QLineEdit*>(QStringLiteral("bookField"))->text()
                 << w->findChild<QLineEdit*>(QStringLiteral("monthField"))->text()
                 << w->findChild<QLineEdit*>(QStringLiteral("amountEdit"))->text();
            // Before any pick, each list starts with 全部 selected; the item list holds only 全部
            // while no category is chosen.
            for (const char* name : {"peopleList", "methodList", "categoryList", "itemList"})
                seen << entries(list(w, name)).join(',') + QLatin1Char('>') + selected(list(w, name));
            pick(list(w, "peopleList"), QStringLiteral("张三"));
            pick(list(w, "categoryList"), QStringLiteral("餐饮"));
            // Picking 餐饮 fills the item list from the 餐饮 list, still selecting 全部.
            seen << entries(list(w, "itemList")).join(',') + QLatin1Char('>') + selected(list(w, "itemList"));
            pick(list(w, "itemList"), QStringLiteral("午餐"));
            typeAmount(w, QStringLiteral("150.5"));
            // The confirmation question takes this Yes; the success note needs no answer.
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            clickSave(w);
            // The new-line window stays open after a save, so several lines can be added.
            seen << (w->isVisible() ? "open" : "closed");
            // The grid behind shows the line at once.
            seen << F::rows(f.expenditureGrid()).join(';');

            // A second line: income, every restriction 全部 but the method; No first.
            pick(list(w, "peopleList"), QStringLiteral("全部"));
            pick(list(w, "categoryList"), QStringLiteral("全部"));
            pick(list(w, "methodList"), QStringLiteral("信用卡"));
            // The sign is set on the combo directly rather than by mouse.
            w->findChild<QComboBox*>(QStringLiteral("signCombo"))->setCurrentText(QStringLiteral("+"));
            typeAmount(w, QStringLiteral("2000"));
            // No stores nothing and keeps the window, so the next Save asks again and Yes adds the
            // line.
            f.prompt.queueAnswer(Prompt::Answer::No);
            clickSave(w);
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            clickSave(w);
            w->close();
        });
        f.click("budgetNewButton");
        QCOMPARE(answer.times(), 1);
        // The grid row reads budget 150.50, actual 30.00 and remainder 120.50.
        QCOMPARE(seen, (QStringList{"新建预算", "家庭", "2015年3月", "0", "全部,张三,Tom>全部",
                                    "全部,现金,信用卡>全部", "全部,餐饮,交通>全部", "全部>全部",
                                    "全部,午餐,晚餐>全部", "open",
                                    "￥150.50 ￥30.00 ￥120.50 [张三][餐饮][午餐]"}));
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要添加该预算吗？", "添加成功", "真的要添加该预算吗？",
                                                "真的要添加该预算吗？", "添加成功"}));
        // Questions carry a warning icon, success notes an information icon.
        QCOMPARE(f.prompt.shown().at(0).icon, Prompt::Icon::Warning);
        QCOMPARE(f.prompt.shown().at(1).icon, Prompt::Icon::Information);
        // The method left at 全部 is stored as empty text; the income line keeps only 信用卡.
        QCOMPARE(storedLines(f), (QStringList{QStringLiteral("%1|张三|-||餐饮|午餐|2015|3|150.5").arg(f.home),
                                              QStringLiteral("%1||+|信用卡|||2015|3|2000.0").arg(f.home)}));
        // Closing after adding refreshes the page, report included.
        f.waitForRefresh();
        QCOMPARE(prepared.count(), 1);
        // An income line with no records: 0 - 2000 gives the negative remainder.
        QCOMPARE(F::rows(f.incomeGrid()), QStringList{"￥2,000.00 ￥0.00 -￥2,000.00 [信用卡]"});
    }

    void newWindowClosedWithoutAddingRefreshesNothing()
    {
        F f;
        f.show();
        ModalAnswer<BudgetNewDialog> answer([](BudgetNewDialog* w) { w->close(); });
        f.click("budgetNewButton");
        QCOMPARE(answer.times(), 1);
        // Nothing was added, so no refresh is scheduled.
        QVERIFY(!f.timer()->isActive());
    }

    void amountIsANumberOrRefused()
    {
        F f;
        f.show();
        QStringList seen;
        ModalAnswer<BudgetNewDialog> answer([&](BudgetNewDialog* w) {
            auto* amount = w->findChild<QLineEdit*>(QStringLiteral("amountEdit"));
            auto* message = w->findChild<QLabel*>(QStringLiteral("amountMessage"));
            amount->selectAll();
            // The letter is dropped and the digits-only message shows.
            UserTyping::typeText(amount, QStringLiteral("12a"));
            seen << amount->text() << (message->isVisible() ? message->text() : QStringLiteral("(hidden)"));
            amount->setText(QString());
            // A 13th integer digit is refused, keeping twelve, with its own message.
            UserTyping::typeText(amount, QStringLiteral("1234567890123"));
            seen << amount->text() << message->text();
            amount->setText(QString());
            // Saving an empty amount only prompts; the window stays and nothing is stored.
            clickSave(w);
            seen << (w->isVisible() ? "open" : "closed");
            w->close();
        });
        f.click("budgetNewButton");
        QCOMPARE(seen,
                 (QStringList{"12", "预算金额只能输入数字", "123456789012", "预算金额最多12位整数", "open"}));
        QCOMPARE(f.prompt.texts(), QStringList{"请输入预算金额"});
        QVERIFY(storedLines(f).isEmpty());
    }

    void restrictionTextsAreStoredAsTyped()
    {
        F f;
        // A quote, %, _ and brackets in one name. The second record differs only where % stands,
        // which a LIKE pattern would accept.
        const QString odd = QStringLiteral("O'Brien 100%_[x]");
        f.addList(LookupListStore::peopleKey(), {odd});
        insertRecord(f.t.db(), f.home, "2015-03-02", "-", odd, "现金", "餐饮", "午餐", 7);
        insertRecord(f.t.db(), f.home, "2015-03-02", "-", QStringLiteral("O'Brien 100a_[x]"), "现金", "餐饮",
                     "午餐", 9);
        f.show();
        ModalAnswer<BudgetNewDialog> answer([&](BudgetNewDialog* w) {
            pick(list(w, "peopleList"), odd);
            typeAmount(w, QStringLiteral("10"));
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            clickSave(w);
            w->close();
        });
        f.click("budgetNewButton");
        QCOMPARE(f.t.column(QStringLiteral("SELECT people FROM yusuanbiao")), QStringList{odd});
        f.waitForRefresh();
        // Only the exact name's 7 counts, leaving 3 of 10.
        QCOMPARE(F::rows(f.expenditureGrid()), QStringList{"￥10.00 ￥7.00 ￥3.00 [" + odd + "]"});
    }

    void editWindowShowsTheStoredLineAndSavesIt()
    {
        F f;
        addLists(f);
        // The stored person is tom in lower case, while the list offers Tom.
        f.addLine(budgetLine(f.home, 2015, 3, "-", 80, QStringLiteral("tom"), QStringLiteral("现金"),
                             QStringLiteral("餐饮"), QStringLiteral("晚餐")));
        f.addLine(budgetLine(f.home, 2015, 3, "+", 5000));
        f.show();
        QSignalSpy prepared(&f.page->report(), &Report::prepared);

        QStringList seen;
        {
            // The braces end this ModalAnswer's life before the one for the income line is made.
            ModalAnswer<BudgetEditDialog> answer([&](BudgetEditDialog* w) {
                auto* sign = w->findChild<QComboBox*>(QStringLiteral("signCombo"));
                seen << w->windowTitle() << w->findChild<QPushButton*>(QStringLiteral("saveButton"))->text()
                     << w->findChild<QLineEdit*>(QStringLiteral("monthField"))->text()
                     << w->findChild<QLineEdit*>(QStringLiteral("amountEdit"))->text() << sign->currentText()
                     << (sign->isEnabled() ? "sign editable" : "sign fixed");
                for (const char* name : {"peopleList", "methodList", "categoryList", "itemList"})
                    seen << entries(list(w, name)).join(',') + QLatin1Char('>') + selected(list(w, name));
                pick(list(w, "itemList"), QStringLiteral("午餐"));
                pick(list(w, "methodList"), QStringLiteral("全部"));
                typeAmount(w, QStringLiteral("95.25"));
                f.prompt.queueAnswer(Prompt::Answer::Yes);
                clickSave(w);
                seen << (w->isVisible() ? "open" : "closed") << F::rows(f.expenditureGrid()).join(';');
                w->close();
            });
            F::doubleClickRow(f.expenditureGrid(), 0);
            QCOMPARE(answer.times(), 1);
            // tom selects the listed Tom, and the sign combo is disabled when editing.
            QCOMPARE(seen, (QStringList{"修改预算", "修改", "2015年3月", "80", "-", "sign fixed",
                                        "全部,张三,Tom>Tom", "全部,现金,信用卡>现金", "全部,餐饮,交通>餐饮",
                                        "全部,午餐,晚餐>晚餐", "open",
                                        "￥95.25 ￥0.00 ￥95.25 [Tom][餐饮][午餐]"}));
            QCOMPARE(f.prompt.texts(), (QStringList{"真的要修改该预算吗？", "修改成功"}));
            QCOMPARE(f.prompt.shown().at(0).icon, Prompt::Icon::Warning);
            // The chosen Tom replaces tom, and the method set to 全部 is stored as empty text.
            QCOMPARE(storedLines(f).constFirst(),
                     QStringLiteral("%1|Tom|-||餐饮|午餐|2015|3|95.25").arg(f.home));
            // Waits inside the block so that the refresh after this edit is the one counted.
            f.waitForRefresh();
        }
        QCOMPARE(prepared.count(), 1);

        // The income line: 全部 everywhere, the sign +.
        seen.clear();
        ModalAnswer<BudgetEditDialog> income([&](BudgetEditDialog* w) {
            for (const char* name : {"peopleList", "methodList", "categoryList", "itemList"})
                seen << selected(list(w, name));
            seen << w->findChild<QComboBox*>(QStringLiteral("signCombo"))->currentText();
            w->close();
        });
        // This window closes without saving, so no refresh may follow.
        F::doubleClickRow(f.incomeGrid(), 0);
        QCOMPARE(seen, (QStringList{"全部", "全部", "全部", "全部", "+"}));
        QVERIFY(!f.timer()->isActive());
    }

    // A category renamed or removed since: its items stay usable and what is not changed stays.
    void editKeepsValuesNoLongerListed()
    {
        F f;
        addLists(f);
        f.addList(QStringLiteral("旧类别"), {"旧项目", "其他项目"});
        // Neither the person nor the category is in a list of 家庭, but 旧类别 still has its item list.
        f.addLine(budgetLine(f.home, 2015, 3, "-", 80, QStringLiteral("离开的人"), {},
                             QStringLiteral("旧类别"), QStringLiteral("旧项目")));
        f.show();
        QStringList seen;
        ModalAnswer<BudgetEditDialog> answer([&](BudgetEditDialog* w) {
            // Values missing from a list are appended and selected in red; 旧项目 is in 旧类别's list,
            // so it is not red.
            for (const char* name : {"peopleList", "categoryList", "itemList"}) {
                QListWidget* box = list(w, name);
                seen << entries(box).join(',') + QLatin1Char('>') + selected(box) +
                            (box->selectedItems().constFirst()->foreground().color() == QColor(Qt::red)
                                 ? " red"
                                 : "");
            }
            // The first save changes only the amount; the second then changes only the item.
            typeAmount(w, QStringLiteral("90"));
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            clickSave(w);
            pick(list(w, "itemList"), QStringLiteral("其他项目"));
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            clickSave(w);
            w->close();
        });
        F::doubleClickRow(f.expenditureGrid(), 0);
        QCOMPARE(seen, (QStringList{"全部,张三,Tom,离开的人>离开的人 red", "全部,餐饮,交通,旧类别>旧类别 red",
                                    "全部,旧项目,其他项目>旧项目"}));
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"真的要修改该预算吗？", "修改成功", "真的要修改该预算吗？", "修改成功"}));
        // One row: both saves update the same line, keeping the unlisted person and category.
        QCOMPARE(storedLines(f),
                 QStringList{QStringLiteral("%1|离开的人|-||旧类别|其他项目|2015|3|90.0").arg(f.home)});
    }

    void editOfALineGoneMeanwhileIsRefused()
    {
        F f;
        f.addLine(budgetLine(f.home, 2015, 3, "-", 80));
        f.show();
        ModalAnswer<BudgetEditDialog> answer([&](BudgetEditDialog* w) {
            // The line is deleted while its window is open.
            QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM yusuanbiao")));
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            clickSave(w);
            w->close();
        });
        F::doubleClickRow(f.expenditureGrid(), 0);
        // The second prompt is the store's error text; the row is not re-inserted and no refresh
        // follows.
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要修改该预算吗？", "该预算已被删除"}));
        QVERIFY(storedLines(f).isEmpty());
        QVERIFY(!f.timer()->isActive());
    }

    void copyTwiceDoublesTheTargetMonth()
    {
        F f;
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10, QStringLiteral("张三")));
        f.addLine(budgetLine(f.home, 2015, 3, "+", 20));
        f.addLine(budgetLine(f.home, 2014, 12, "-", 30));
        f.addLine(budgetLine(f.office, 2013, 1, "-", 40));
        f.show();
        // The page moves to April 2015, which has no lines and is the copy's target.
        f.clickMonth(4);
        f.waitForRefresh();
        QVERIFY(F::rows(f.expenditureGrid()).isEmpty());

        QStringList seen;
        ModalAnswer<BudgetCopyDialog> answer([&](BudgetCopyDialog* w) {
            auto* years = w->findChild<QComboBox*>(QStringLiteral("yearCombo"));
            QListWidget* months = list(w, "monthList");
            QStringList yearTexts;
            for (int i = 0; i < years->count(); ++i)
                yearTexts << years->itemText(i);
            // Only home's years are offered, office's 2013 absent, with none selected and no
            // months listed yet.
            seen << w->windowTitle() << yearTexts.join(',') << QString::number(years->currentIndex())
                 << QString::number(months->count());
            // Copying with no month chosen yields the error prompt.
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
            // Index 1 is 2015, whose only month with lines is March.
            years->setCurrentIndex(1);
            seen << entries(months).join(',');
            pick(months, QStringLiteral("3月预算表"));
            // Two confirmed copies into April, each adding the March lines again.
            for (int i = 0; i < 2; ++i) {
                f.prompt.queueAnswer(Prompt::Answer::Yes);
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
            }
            w->close();
        });
        f.click("budgetCopyButton");
        QCOMPARE(seen, (QStringList{"复制预算表", "2014年,2015年", "-1", "0", "3月预算表"}));
        QCOMPARE(f.prompt.texts(), (QStringList{"请先选择预算表", "真的要复制2015年3月预算表吗？", "复制成功",
                                                "真的要复制2015年3月预算表吗？", "复制成功"}));
        QCOMPARE(f.prompt.shown().at(0).icon, Prompt::Icon::Error);
        QCOMPARE(f.prompt.shown().at(1).icon, Prompt::Icon::Warning);
        f.waitForRefresh();
        QCOMPARE(F::rows(f.expenditureGrid()),
                 (QStringList{"￥10.00 ￥0.00 ￥10.00 [张三]", "￥10.00 ￥0.00 ￥10.00 [张三]"}));
        QCOMPARE(F::rows(f.incomeGrid()).size(), 2);
        // The source month keeps its single expenditure line.
        QCOMPARE(f.store.monthLines(f.home, 2015, 3)->expenditure.size(), std::size_t(1));
        QCOMPARE(f.store.monthLines(f.office, 2015, 4)->expenditure.size(), std::size_t(0));
    }

    void copyOntoItselfAddsBeside()
    {
        F f;
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10));
        f.show();
        ModalAnswer<BudgetCopyDialog> answer([&](BudgetCopyDialog* w) {
            // Home has lines only in 2014 and 2015, and the March line is in 2015.
            w->findChild<QComboBox*>(QStringLiteral("yearCombo"))->setCurrentIndex(0);
            pick(list(w, "monthList"), QStringLiteral("3月预算表"));
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
            w->close();
        });
        f.click("budgetCopyButton");
        f.waitForRefresh();
        // The original and its copy show side by side.
        QCOMPARE(F::rows(f.expenditureGrid()),
                 (QStringList(2, QStringLiteral("￥10.00 ￥0.00 ￥10.00 全部"))));
    }
};

// Needs a full GUI application because the tests create widgets.
QTEST_MAIN(BudgetWindowsTest)
#include "tst_budget_windows.moc"
