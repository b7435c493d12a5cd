#pragma once

#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "common/AppContext.h"
#include "data/Clock.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "users/OperationGuard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// One program run's services over a fresh database, the administrator logged in.
class UsersFixture
{
public:
    UsersFixture() : settings(t.db()), clock(QDateTime(QDate(2024, 3, 15), QTime(9, 30))), guard(settings)
    {
        session.userName = QStringLiteral("admin");
        session.displayName = Session::administratorName();
        session.programFolder = t.folder();
        session.startDate = clock.today();
    }

    TestDatabase t;
    Settings settings;
    Session session;
    ScriptedPrompt prompt;
    SettableClock clock;
    AppContext context{t.db(), settings, session, prompt, clock};
    OperationGuard guard;
};

namespace UserSteps {

// Replaces a field's text as the user would: key presses for ASCII, an input method's commit otherwise.
inline void type(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 127;
    if (ascii) {
        QTest::keyClicks(field, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
}

inline void type(QWidget* window, const char* field, const QString& text)
{
    type(window->findChild<QLineEdit*>(QString::fromUtf8(field)), text);
}

inline void click(QWidget* window, const char* button)
{
    QTest::mouseClick(window->findChild<QAbstractButton*>(QString::fromUtf8(button)), Qt::LeftButton);
}

} // namespace UserSteps
