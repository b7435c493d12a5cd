/*
 * Builds the modal 提醒 dialog for adding and deleting reminders and keeps its list in step with
 * ReminderStore. Each reload() rebuilds the list from all() and stores each reminder's id in its
 * item, so deletion works on ids. A one-second timer refreshes the clock line only while the
 * dialog is shown. The chosen sound is saved to setting tixing on each user pick and restored on
 * the first show. Adding a reminder restarts the scheduler, so a check that has switched itself
 * off for the day sees the new one.
 */
#include "reminders/ReminderWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "reminders/ReminderSound.h"
#include "reminders/store/ReminderScheduler.h"
#include "reminders/store/ReminderStore.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

// Holds the last picked sound's file name exactly as the combo box shows it.
const QString soundSetting = QStringLiteral("tixing");

} // namespace

ReminderWindow::ReminderWindow(AppContext& context, ReminderStore& store, ReminderScheduler& scheduler,
                               ReminderSound& sound, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_context(context), m_store(store),
      m_scheduler(scheduler), m_sound(sound), m_clockLine(new QLabel(this)), m_date(new QDateEdit(this)),
      m_time(new QTimeEdit(this)), m_sounds(new NoWheelComboBox(this)), m_text(new QLineEdit(this)),
      m_once(new QRadioButton(QStringLiteral("单次提醒"), this)),
      m_daily(new QRadioButton(QStringLiteral("每日提醒"), this)), m_list(new QListWidget(this)),
      m_tick(new QTimer(this))
{
    setObjectName(QStringLiteral("reminderWindow"));
    setWindowTitle(QStringLiteral("提醒"));
    setModal(true);
    setFixedSize(520, 430);

    m_clockLine->setObjectName(QStringLiteral("clockLine"));
    m_date->setObjectName(QStringLiteral("dateField"));
    m_date->setCalendarPopup(true);
    // The date and time fields take the clock's values once, when the window is built; showEvent
    // does not reset them, so a reused window keeps what was last entered.
    m_date->setDate(context.clock.today());
    m_time->setObjectName(QStringLiteral("timeField"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_time->setTime(context.clock.now().time());
    m_sounds->setObjectName(QStringLiteral("soundList"));
    m_sounds->addItems(ReminderSound::names());
    auto* listen = new QPushButton(QStringLiteral("试听"), this);
    listen->setObjectName(QStringLiteral("listenButton"));
    listen->setAutoDefault(false);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setMaxLength(250);
    m_once->setObjectName(QStringLiteral("onceButton"));
    // One-off is the default kind; both radio buttons have this dialog as parent, so Qt's
    // auto-exclusivity keeps just one checked.
    m_once->setChecked(true);
    m_daily->setObjectName(QStringLiteral("dailyButton"));
    auto* add = new QPushButton(QStringLiteral("确认添加"), this);
    add->setObjectName(QStringLiteral("addButton"));
    add->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("删除提醒"), this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setAutoDefault(false);
    m_list->setObjectName(QStringLiteral("reminderList"));
    // Extended selection lets deleteReminders remove several reminders in one go, as its hint text
    // describes.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* form = new QGridLayout;
    // The clock line carries its own caption.
    form->addWidget(m_clockLine, 0, 0, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("提醒时间："), this), 1, 0);
    form->addWidget(m_date, 1, 1);
    form->addWidget(m_time, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("提醒声音："), this), 2, 0);
    form->addWidget(m_sounds, 2, 1);
    form->addWidget(listen, 2, 2);
    form->addWidget(new QLabel(QStringLiteral("提示文字："), this), 3, 0);
    form->addWidget(m_text, 3, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("重复提醒："), this), 4, 0);
    form->addWidget(m_once, 4, 1);
    form->addWidget(m_daily, 4, 2);
    form->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);

    // showEvent and hideEvent start and stop this timer, so the clock line is not updated while
    // the dialog is hidden.
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &ReminderWindow::showTime);
    // activated fires only on a user pick, not on the setCurrentIndex in showEvent, so restoring
    // the saved sound does not write it back.
    connect(m_sounds, &QComboBox::activated, this, &ReminderWindow::chooseSound);
    // 试听 plays the current name through the shared player; a missing file plays nothing.
    connect(listen, &QPushButton::clicked, this, [this] { m_sound.play(m_sounds->currentText()); });
    connect(m_daily, &QRadioButton::clicked, this, [this] {
        m_context.prompt.warning(QStringLiteral("你选择了每日提醒，提醒将从你选择的日期开始每日提醒"));
    });
    connect(add, &QPushButton::clicked, this, &ReminderWindow::addReminder);
    connect(remove, &QPushButton::clicked, this, &ReminderWindow::deleteReminders);
    reload();
}

void ReminderWindow::reload()
{
    // all() gives no value on a read failure; the list is then left empty rather than stale.
    const auto reminders = m_store.all();
    m_list->clear();
    if (!reminders)
        return;
    for (const Reminder& reminder : *reminders) {
        auto* item = new QListWidgetItem(reminder.line(), m_list);
        item->setData(Qt::UserRole, reminder.id);
        // Only fired one-off reminders turn red; a daily one never does, whatever its lastt.
        if (!reminder.daily && reminder.fired)
            item->setForeground(Qt::red);
    }
}

void ReminderWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Updates the clock line at once, so it is right before the first one-second tick.
    showTime();
    m_tick->start();
    // The saved sound is applied only on the first show; later shows keep whatever the user has
    // picked since.
    if (m_soundRestored)
        return;
    m_soundRestored = true;
    const int index = m_sounds->findText(m_context.settings.value(soundSetting));
    // A saved name not among ReminderSound::names() is ignored, and the first sound stays
    // selected.
    if (index >= 0)
        m_sounds->setCurrentIndex(index);
}

void ReminderWindow::hideEvent(QHideEvent* event)
{
    m_tick->stop();
    QDialog::hideEvent(event);
}

void ReminderWindow::showTime()
{
    m_clockLine->setText(QStringLiteral("当前时间：") +
                         m_context.clock.now().toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss")));
}

void ReminderWindow::chooseSound(int index)
{
    // setValue returns false on failure; the database's last error is then shown.
    if (!m_context.settings.setValue(soundSetting, m_sounds->itemText(index)))
        m_context.prompt.error(m_context.db.lastError());
}

void ReminderWindow::addReminder()
{
    // Surrounding spaces are dropped; an empty text adds nothing and only puts focus back in the
    // field.
    const QString text = m_text->text().trimmed();
    if (text.isEmpty()) {
        m_text->setFocus();
        return;
    }
    Reminder reminder;
    // For a daily reminder the date edit gives the first day and the time edit the daily time of
    // day.
    reminder.datee = QDateTime(m_date->date(), m_time->time());
    reminder.shengyin = m_sounds->currentText();
    reminder.neirong = text;
    reminder.daily = m_daily->isChecked();
    // The store counts and inserts in one transaction, so no more than 12 reminders are stored;
    // each outcome has its own case.
    switch (m_store.add(reminder)) {
    case ReminderStore::AddOutcome::Full:
        m_context.prompt.warning(QStringLiteral("最多只能添加12个提醒"));
        return;
    case ReminderStore::AddOutcome::Failed:
        m_context.prompt.error(m_context.db.lastError());
        return;
    case ReminderStore::AddOutcome::Added:
        break;
    }
    // Cleared only on success, so after a warning or an error the text stays for another try.
    m_text->clear();
    reload();
    // Restarting covers a scheduler that stopped itself for the day; for a non-administrator
    // start() does nothing.
    m_scheduler.start();
}

void ReminderWindow::deleteReminders()
{
    if (m_list->count() == 0)
        return;
    QList<qint64> ids;
    // Walks from the bottom row up, so the ids reach remove() in reverse list order.
    for (int row = m_list->count() - 1; row >= 0; --row) {
        if (m_list->item(row)->isSelected())
            ids.append(m_list->item(row)->data(Qt::UserRole).toLongLong());
    }
    if (ids.isEmpty()) {
        m_context.prompt.info(
            QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"));
        return;
    }
    // For example, three selected rows ask "你选择了 3 条数据，真要删除吗？".
    if (!m_context.prompt.askYesNo(QStringLiteral("你选择了 ") + QString::number(ids.size()) +
                                   QStringLiteral(" 条数据，真要删除吗？")))
        return;
    // The list is reloaded whether or not the delete succeeded, so it matches the table.
    if (!m_store.remove(ids))
        m_context.prompt.error(m_context.db.lastError());
    reload();
}
