#pragma once

#include <QWidget>
#include <array>

class PictureButton;

// The eight picture buttons at the right of the bottom bar: four switch the main window's pages,
// four open the diary, address book, reminder and administration windows.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    enum Button
    {
        Ledger,
        Budget,
        Charts,
        Reports,
        Diary,
        Contacts,
        Reminders,
        System,
        ButtonCount
    };

    explicit NavigationBar(QWidget* parent = nullptr);

    // Diary, address book and reminders belong to the administrator only.
    void setAdministratorButtonsVisible(bool visible);

signals:
    void pageChosen(int page);
    // The system button: administration for the administrator, the own password for others.
    void systemChosen();
    void diaryChosen();
    void remindersChosen();
    void contactsChosen();

private:
    void choosePage(Button which);

    std::array<PictureButton*, ButtonCount> m_buttons{};
};
