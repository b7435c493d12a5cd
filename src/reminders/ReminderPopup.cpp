/*
 * Builds the always-on-top list of fired reminders. announce() appends each reminder's line and
 * brings the dialog forward, and the 添加提醒 button closes it before emitting addRequested. Nothing
 * here removes lines, so the list grows through the program run.
 */
#include "reminders/ReminderPopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ReminderPopup::ReminderPopup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("reminderPopup"));
    setWindowTitle(QStringLiteral("闹钟提醒"));
    setFixedSize(420, 260);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral(" 以下提醒已到期"), this));
    top->addStretch();
    auto* add = new QPushButton(QStringLiteral("添加提醒"), this);
    add->setObjectName(QStringLiteral("addReminderButton"));
    // Not auto-default, so pressing Enter in the dialog does not press it.
    add->setAutoDefault(false);
    top->addWidget(add);

    m_list->setObjectName(QStringLiteral("firedList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    connect(add, &QPushButton::clicked, this, [this] {
        close();
        emit addRequested();
    });
}

void ReminderPopup::announce(const std::vector<Reminder>& reminders)
{
    for (const Reminder& reminder : reminders)
        m_list->addItem(reminder.line());
    if (!isVisible())
        show();
    raise();
}
