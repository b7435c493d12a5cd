/*
 * Wires together the reminder parts of one program run: the constructor builds the store, sound
 * player, scheduler and popup, and the reminder window is built only on the first openWindow().
 * The scheduler's fired signal drives the sounds, the popup and a window refresh. Its failed
 * signal becomes an error prompt that carries the database's last error.
 */
#include "reminders/ReminderCenter.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "reminders/ReminderPopup.h"
#include "reminders/ReminderSound.h"
#include "reminders/ReminderWindow.h"
#include "reminders/store/ReminderScheduler.h"
#include "reminders/store/ReminderStore.h"

#include <QWidget>

ReminderCenter::ReminderCenter(AppContext& context, QWidget* windowParent)
    : QObject(windowParent), m_context(context), m_windowParent(windowParent),
      m_store(std::make_unique<ReminderStore>(context.db)),
      m_sound(new ReminderSound(context.session.programFolder, this)),
      m_scheduler(new ReminderScheduler(*m_store, context.clock, context.session, this)),
      m_popup(std::make_unique<ReminderPopup>())
{
    connect(m_scheduler, &ReminderScheduler::fired, this, &ReminderCenter::announce);
    connect(m_scheduler, &ReminderScheduler::failed, this, [this](const QString& message) {
        m_context.prompt.error(message + QLatin1Char('\n') + m_context.db.lastError());
    });
    // A visible window already answers the request, so the popup's button then does nothing more.
    connect(m_popup.get(), &ReminderPopup::addRequested, this, [this] {
        if (m_window && m_window->isVisible())
            return;
        emit mainWindowWanted();
        openWindow();
    });
}

ReminderCenter::~ReminderCenter() = default;

void ReminderCenter::sessionChanged()
{
    // Called after each login, so a change from the administrator to another user stops a running
    // check.
    if (m_context.session.isAdministrator())
        m_scheduler->start();
    else
        m_scheduler->stop();
}

void ReminderCenter::openWindow()
{
    if (!m_window)
        m_window = new ReminderWindow(m_context, *m_store, *m_scheduler, *m_sound, m_windowParent);
    m_window->reload();
    m_window->open();
}

void ReminderCenter::announce(const std::vector<Reminder>& reminders)
{
    // Each play stops the one before, so with several reminders only the last sound is heard to
    // the end.
    for (const Reminder& reminder : reminders)
        m_sound->play(reminder.shengyin);
    m_popup->announce(reminders);
    if (m_window)
        m_window->reload();
}
