#pragma once

#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "common/AppContext.h"
#include "data/Clock.h"
#include "data/Session.h"
#include "data/Settings.h"

#include <QDateTime>

// The services of one program run over a fresh database, its clock stopped at a fixed moment and
// the program folder and start day set; no one is logged in yet.
class ServicesFixture
{
public:
    explicit ServicesFixture(const QDateTime& now = QDateTime(QDate(2024, 3, 15), QTime(9, 30)))
        : settings(t.db()), clock(now)
    {
        session.programFolder = t.folder();
        session.startDate = clock.today();
    }

    TestDatabase t;
    Settings settings;
    Session session;
    ScriptedPrompt prompt;
    SettableClock clock;
    AppContext context{t.db(), settings, session, prompt, clock};
};
