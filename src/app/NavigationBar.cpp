/*
 * Builds eight picture buttons from a table in enum order and turns their clicks into signals. The
 * first four buttons select a page and emit their enum value as the page index; each of the other
 * four emits a signal of its own. The ledger button starts highlighted, matching the first page of
 * the main window's stack.
 */
#include "app/NavigationBar.h"

#include "app/PictureButton.h"

#include <QHBoxLayout>

namespace {

struct ButtonLook
{
    const char* objectName;
    const char* strip;
    const char* toolTip;
};

// The entries must follow the Button enum order, because the loop reads this table with the enum
// value as index.
constexpr ButtonLook looks[NavigationBar::ButtonCount] = {
    {"navLedger", ":/icons/nav_ledger.png", "日常收支表"},
    {"navBudget", ":/icons/nav_budget.png", "预算表"},
    {"navCharts", ":/icons/nav_charts.png", "图表"},
    {"navReports", ":/icons/nav_reports.png", "报表"},
    {"navDiary", ":/icons/nav_diary.png", "日记"},
    {"navContacts", ":/icons/nav_contacts.png", "通讯录"},
    {"navReminders", ":/icons/nav_reminders.png", "提醒"},
    {"navSystem", ":/icons/nav_system.png", "系统"},
};

} // namespace

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonLook& look = looks[i];
        auto* button =
            new PictureButton(QString::fromUtf8(look.strip), QString::fromUtf8(look.toolTip), this);
        button->setObjectName(QString::fromUtf8(look.objectName));
        layout->addWidget(button);
        m_buttons[i] = button;
        // Ledger through Reports are values 0 to 3, so this test picks exactly the page buttons.
        if (i <= Reports)
            connect(button, &PictureButton::clicked, this, [this, i] { choosePage(Button(i)); });
        else if (i == System)
            connect(button, &PictureButton::clicked, this, &NavigationBar::systemChosen);
        else if (i == Diary)
            connect(button, &PictureButton::clicked, this, &NavigationBar::diaryChosen);
        else if (i == Reminders)
            connect(button, &PictureButton::clicked, this, &NavigationBar::remindersChosen);
        else if (i == Contacts)
            connect(button, &PictureButton::clicked, this, &NavigationBar::contactsChosen);
        else
            // Their windows are not part of the program yet.
            button->setEnabled(false);
    }
    m_buttons[Ledger]->setHighlighted(true);
}

void NavigationBar::setAdministratorButtonsVisible(bool visible)
{
    // Only visibility changes; the buttons' connections stay in place.
    for (Button which : {Diary, Contacts, Reminders})
        m_buttons[which]->setVisible(visible);
}

void NavigationBar::choosePage(Button which)
{
    // Clearing every highlight first leaves exactly one page button lit. Keeping it stops the
    // mouse leaving from clearing the chosen button, and the Button value is emitted as the page
    // index.
    for (PictureButton* button : m_buttons)
        button->setHighlighted(false);
    m_buttons[which]->setHighlighted(true);
    m_buttons[which]->keepHighlight();
    emit pageChosen(which);
}
