#pragma once

#include "ledger/store/LookupListStore.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

struct AppContext;
class LedgerPage;
class ListRenameWindow;
class LookupField;
class LookupListPanel;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct Record;
class RecordForm;

// What the entry window and the record edit window share: the lookup lists on the left with
// the calendar, the record fields on the right, picking, typing and adding list values, the
// price, quantity and total rules, hiding the left half, renaming and deleting list values,
// and the checks before a record is stored. Non-modal, on top of its parent window.
class RecordWindow : public QWidget
{
    Q_OBJECT
public:
    // Asks the operation password of the window's kind; true when the operation may go on.
    using OperationCheck = std::function<bool()>;

    static constexpr int clientWidth = 837;
    static constexpr int clientHeight = 465;
    // The window grows and shrinks by this much when its left half is shown or hidden.
    static constexpr int leftHalfStep = 566;

    // The id of the account book whose lookup lists the window shows.
    virtual int listBookId() = 0;

protected:
    RecordWindow(AppContext& context, LedgerPage& page, OperationCheck check, bool withClearBoxes,
                 const QColor& background, QWidget* parent);

    // Saves or modifies: the button below the fields and Enter in the price box.
    virtual void submit() = 0;
    // The context menu of a list box; the list is the current list already.
    virtual void showListMenu(int list, const QPoint& globalPos) = 0;
    // Whether the lists and the records may be changed now; says why not.
    virtual bool requireBook() { return true; }

    // Loads people, methods, categories and notes of listBookId(), empties the items and all
    // five fields, price 0, quantity 1, total empty.
    void reloadLists();
    // Adds the field's text to its list (add button or Enter in the field).
    void addValue(int list);
    // The commands on the current list's selected value (context menu, double click).
    void renameSelectedValue();
    void deleteSelectedValue();
    // The key of a list in table leibie; for the items the category selected in RzListBox3,
    // none when no category is selected there.
    std::optional<QString> listKey(int list) const;
    // Esc closes the window.
    void keyPressEvent(QKeyEvent* event) override;
    // Where the keyboard starts when the window opens: 日期, its text selected.
    void focusFirstField();
    // A typed date that is no date, then every lookup field filled and listed (the notes excepted); otherwise
    // says which and focuses it.
    bool checkFields();
    // The record the fields show, the total settled first as on a focus change.
    Record settledRecord();
    // The left half: shown at first; the edit window starts with it hidden.
    void setLeftHalfShown(bool shown);
    // Puts a category in as the program does and shows its items in RzListBox4.
    void showCategoryItems(const QString& category);
    // Lays out below the fields the group "选项" with the window's two message options, what
    // stands beside the group (none when null), and under them the window's button with its panel.
    void addOptions(QCheckBox* ask, QCheckBox* report, QWidget* besideOptions, QPushButton* button,
                    QLabel* panel);

    AppContext& m_context;
    LedgerPage& m_page;
    OperationCheck m_check;
    LookupListStore m_lists;
    LookupListPanel* m_panel;
    RecordForm* m_form;
    std::array<LookupField*, 5> m_fields{};
    QPushButton* m_leftToggle;
    // Below the fields: options, the button and the bottom panel of each window.
    QVBoxLayout* m_bottom;
    // The list box on which the context menu was last opened or which was last double-clicked.
    int m_currentList = 0;

private:
    void connectFields();
    void connectDate(const QDate& today);
    void toggleLeftHalf();
    ListRenameWindow* renameWindow();

    ListRenameWindow* m_rename = nullptr;
};
