/*
 * Checks two keyboard behaviours of the program's dialogs. Pressing Enter on a `MessageBoxPrompt`
 * question picks the default answer, which depends on the question's icon: No for a warning, Yes
 * for a plain question. Pressing Esc hides the book editor and administration windows. Because
 * `ask` blocks inside the message box's own event loop, a repeating timer finds the box and
 * presses Return from inside that loop.
 */
#include "ServicesFixture.h"
#include "common/MessageBoxPrompt.h"
#include "users/AdministrationWindow.h"
#include "users/BookEditorWindow.h"
#include "users/store/OperationGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Keys of the program's dialogs: Enter on a question answers what the question's kind allows,
// Esc closes the administration windows.
class DialogKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void enterAnswersTheDefault_data()
    {
        QTest::addColumn<Prompt::Icon>("icon");
        QTest::addColumn<bool>("withCancel");
        QTest::addColumn<Prompt::Answer>("answer");
        // A warning comes before a deletion or an overwrite: a stray Enter changes nothing.
        QTest::newRow("warning") << Prompt::Icon::Warning << false << Prompt::Answer::No;
        // The Cancel button does not change the default: a warning still answers No.
        QTest::newRow("warning with cancel") << Prompt::Icon::Warning << true << Prompt::Answer::No;
        QTest::newRow("question") << Prompt::Icon::Question << false << Prompt::Answer::Yes;
    }

    void enterAnswersTheDefault()
    {
        QFETCH(Prompt::Icon, icon);
        QFETCH(bool, withCancel);
        QFETCH(Prompt::Answer, answer);
        MessageBoxPrompt prompt;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QTimer enter;
        // Each tick checks for the active modal message box and returns quietly until it appears.
        // The timer is then stopped, so Return is pressed only once, and the box's default button
        // is recorded first.
        connect(&enter, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            enter.stop();
            defaultButton = box->standardButton(box->defaultButton());
            QTest::keyClick(box, Qt::Key_Return);
        });
        enter.start(20);
        // `ask` returns only after the timer's Return has closed the box.
        QCOMPARE(prompt.ask(QStringLiteral("你选择了 1 条数据，真要删除吗？"), icon, withCancel), answer);
        // The prompt's own `defaultAnswer` must agree with the answer that Enter produced.
        QCOMPARE(Prompt::defaultAnswer(icon), answer);
        QCOMPARE(defaultButton, answer == Prompt::Answer::No ? QMessageBox::No : QMessageBox::Yes);
    }

    void escapeClosesTheAdministrationWindows()
    {
        ServicesFixture f;
        // Sets an admin session before building the windows.
        f.session.userName = QStringLiteral("admin");
        OperationGuard guard(f.settings);
        BookEditorWindow books(f.context);
        AdministrationWindow administration(f.context, guard);
        // The same Esc check runs on both windows in turn, each shown and active first.
        for (QWidget* window : {static_cast<QWidget*>(&books), static_cast<QWidget*>(&administration)}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
            // Esc is sent to the focused child when there is one, as a real key press would be,
            // and to the window otherwise.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                            Qt::Key_Escape);
            QVERIFY(!window->isVisible());
        }
    }
};

QTEST_MAIN(DialogKeysTest)
#include "tst_dialog_keys.moc"
