/*
 * Builds the window that the entry and edit windows share: a fixed-size dialog with the
 * lookup-list panel and calendar on the left and the record form on the right, where one
 * LookupField joins each panel list box to the form field with the same index. The constructor
 * wires the fields, the calendar and the shortcuts. Subclasses supply listBookId(), submit() and
 * showListMenu(), may override requireBook(), and call addOptions() to fill the bottom layout.
 * Each list edit goes to m_lists first and reaches its LookupField only when the store call
 * succeeds. m_currentList, set by the panel's menu and double-click signals, picks the list that
 * rename and delete act on.
 */
#include "ledger/RecordWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Record.h"
#include "ledger/DateField.h"
#include "ledger/ListRenameWindow.h"
#include "ledger/LookupField.h"
#include "ledger/LookupListInfo.h"
#include "ledger/LookupListPanel.h"
#include "ledger/NumberEdit.h"
#include "ledger/RecordForm.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

// m_panel and m_form are built in the initializer list because the field loop below reads their
// list boxes and fields. m_bottom has no parent until the right column's layout adopts it.
RecordWindow::RecordWindow(AppContext& context, LedgerPage& page, OperationCheck check, bool withClearBoxes,
                           const QColor& background, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_context(context), m_page(page), m_check(std::move(check)),
      m_lists(context.db), m_panel(new LookupListPanel(this)),
      m_form(new RecordForm(context.clock, withClearBoxes, this)),
      m_leftToggle(new QPushButton(QStringLiteral("隐藏左栏"), this)), m_bottom(new QVBoxLayout)
{
    // The background colour fills the whole client area. The size is fixed here, and afterwards
    // only setLeftHalfShown changes it.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(clientWidth, clientHeight);

    // NoFocus keeps the toggle out of the Tab chain; it is reached by the mouse or by the Alt+L
    // shortcut connected below.
    m_leftToggle->setObjectName(QStringLiteral("leftToggle"));
    m_leftToggle->setFocusPolicy(Qt::NoFocus);
    m_leftToggle->setToolTip(QStringLiteral("Alt+L"));
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 4, 6, 4);
    rightLayout->setSpacing(4);
    // The right column runs top to bottom: toggle row, form, a stretch, then m_bottom. The stretch
    // keeps whatever addOptions() puts in m_bottom at the bottom edge.
    auto* toggleRow = new QHBoxLayout;
    toggleRow->addStretch();
    toggleRow->addWidget(m_leftToggle);
    rightLayout->addLayout(toggleRow);
    rightLayout->addWidget(m_form);
    rightLayout->addStretch();
    rightLayout->addLayout(m_bottom);

    // The panel keeps its own width and the right column takes stretch 1, so when the panel is
    // hidden the right column fills the narrower window.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panel);
    layout->addWidget(right, 1);

    // Index `list` pairs list box `list` with form field `list`, so both sides must use the same
    // LookupListInfo order. connectFields() reads m_fields and must run after this loop.
    for (int list = 0; list < LookupListInfo::Count; ++list)
        m_fields.at(std::size_t(list)) = new LookupField(m_panel->listBox(list), m_form->field(list), this);
    connectFields();

    connectDate(context.clock.today());
    connect(m_leftToggle, &QPushButton::clicked, this, &RecordWindow::toggleLeftHalf);
    // The shortcut clicks the button instead of calling toggleLeftHalf directly, so the keyboard
    // and the mouse both go through the same clicked signal.
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), this), &QShortcut::activated, m_leftToggle,
            &QPushButton::click);
    // Enter in the price or quantity box submits. What submitting does depends on the subclass.
    connect(m_form->priceEdit(), &QLineEdit::returnPressed, this, &RecordWindow::submit);
    connect(m_form->quantityEdit(), &QLineEdit::returnPressed, this, &RecordWindow::submit);
    // m_currentList is set before the menu opens so that the menu's rename and delete commands act
    // on the list that was clicked.
    connect(m_panel, &LookupListPanel::menuRequested, this, [this](int list, const QPoint& globalPos) {
        m_currentList = list;
        showListMenu(list, globalPos);
    });
    connect(m_panel, &LookupListPanel::doubleClicked, this, [this](int list) {
        m_currentList = list;
        renameSelectedValue();
    });
}

void RecordWindow::connectDate(const QDate& today)
{
    // The calendar and the field are one value: whatever moves the calendar's selection (a
    // click, the arrow keys, another month) moves the field, and the other way round.
    QCalendarWidget* calendar = m_panel->calendar();
    DateField* field = m_form->dateField();
    field->setDate(today);
    calendar->setSelectedDate(today);
    // Any new selection in the calendar is copied into the date field.
    connect(calendar, &QCalendarWidget::selectionChanged, field,
            [field, calendar] { field->setDate(calendar->selectedDate()); });
    // Turning the page keeps the day of the month but clamps it to the new month's length. For
    // example, with 31 January selected, paging to February 2023 selects day min(31, 28) = 28. The
    // early return covers page changes where the selection already lies in the shown month, such
    // as the page change that setSelectedDate itself can cause.
    connect(calendar, &QCalendarWidget::currentPageChanged, calendar, [calendar](int year, int month) {
        const QDate selected = calendar->selectedDate();
        if (selected.year() == year && selected.month() == month)
            return;
        const int day = std::min(selected.day(), QDate(year, month, 1).daysInMonth());
        calendar->setSelectedDate(QDate(year, month, day));
    });
    // A date typed into the field becomes the calendar's selection, which completes the two-way
    // link.
    connect(field, &DateField::dateChanged, calendar, &QCalendarWidget::setSelectedDate);
}

void RecordWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Esc closes the window. Esc with a modifier, and every other key, go to QWidget's
    // default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RecordWindow::focusFirstField()
{
    DateField* date = m_form->dateField();
    // Tab focus plus selectAll means the first keystroke replaces the whole date.
    date->setFocus(Qt::TabFocusReason);
    date->selectAll();
}

void RecordWindow::addOptions(QCheckBox* ask, QCheckBox* report, QWidget* besideOptions, QPushButton* button,
                              QLabel* panel)
{
    // Out of the Tab chain: the options are switched with Alt keys, the button follows the fields.
    ask->setFocusPolicy(Qt::NoFocus);
    report->setFocusPolicy(Qt::NoFocus);
    report->setToolTip(QStringLiteral("Alt+T"));
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_T), this), &QShortcut::activated, report,
            &QCheckBox::click);
    // Enter on the focused button presses it, as Space does.
    button->setAutoDefault(true);
    button->setToolTip(QStringLiteral("Alt+S"));
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this), &QShortcut::activated, button,
            &QPushButton::click);
    // Tab order runs from the last form widget to the button, then through the panel's widgets in
    // their own order. Each setTabOrder call links one pair. The form's tab chain must not be
    // empty, because constLast() is read from it.
    QWidget* previous = m_form->tabChain().constLast();
    for (QWidget* next : QList<QWidget*>{button} + m_panel->tabChain()) {
        setTabOrder(previous, next);
        previous = next;
    }
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAlignment(Qt::AlignCenter);

    auto* options = new QWidget(this);
    auto* layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* group = new QGroupBox(QStringLiteral("选项"), options);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 2, 6, 4);
    groupLayout->setSpacing(2);
    groupLayout->addWidget(ask);
    groupLayout->addWidget(report);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(group, 1);
    // When besideOptions is null, the group sits alone in its row and stretch 1 makes it fill that
    // row.
    if (besideOptions)
        optionRow->addWidget(besideOptions);
    layout->addLayout(optionRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(button);
    buttonRow->addWidget(panel, 1);
    layout->addLayout(buttonRow);
    // Each call appends another options block to m_bottom, so a second call would stack a second
    // block under the first.
    m_bottom->addWidget(options);
}

void RecordWindow::connectFields()
{
    for (int list = 0; list < LookupListInfo::Count; ++list) {
        // The add button and Enter in the field both go to addValue. Each lambda captures its own
        // copy of `list`.
        connect(m_form->addButton(list), &QToolButton::clicked, this, [this, list] { addValue(list); });
        connect(m_fields.at(std::size_t(list)), &LookupField::enterPressed, this,
                [this, list] { addValue(list); });
    }
    LookupField* categories = m_fields[LookupListInfo::Categories];
    // Both picking a category and editing its text reload the item list.
    connect(categories, &LookupField::picked, this, &RecordWindow::showCategoryItems);
    connect(categories, &LookupField::edited, this, &RecordWindow::showCategoryItems);
}

void RecordWindow::showCategoryItems(const QString& category)
{
    // The category's text is itself the key under which its items are stored, loaded for the
    // window's book.
    m_fields[LookupListInfo::Items]->setValues(m_lists.load(category, listBookId()));
}

void RecordWindow::reloadLists()
{
    // Items are not in this list because they are keyed by a category. They are emptied below and
    // come back when a category is picked.
    const int bookId = listBookId();
    for (int list :
         {LookupListInfo::People, LookupListInfo::Methods, LookupListInfo::Categories, LookupListInfo::Notes})
        m_fields.at(std::size_t(list))->setValues(m_lists.load(LookupListInfo::of(list).fixedKey, bookId));
    m_fields[LookupListInfo::Items]->setValues({});
    m_form->resetAmounts();
}

// For the fixed lists the key comes from LookupListInfo. For items it is the category selected in
// its list box. Text that is only typed into the category field gives nullopt, unlike addValue,
// which uses the typed category text.
std::optional<QString> RecordWindow::listKey(int list) const
{
    if (list != LookupListInfo::Items)
        return LookupListInfo::of(list).fixedKey;
    const LookupField* categories = m_fields[LookupListInfo::Categories];
    if (!categories->hasSelection())
        return std::nullopt;
    return categories->selectedValue();
}

void RecordWindow::addValue(int list)
{
    LookupField* field = m_fields.at(std::size_t(list));
    const QString value = field->trimmedText();
    // Blank text and text the list already holds return silently; only new, non-blank text is
    // added.
    if (!field->isUnlisted() || value.isEmpty())
        return;
    QString key = LookupListInfo::of(list).fixedKey;
    int keyList = list;
    // For a fixed list the value itself is checked against the reserved keys. For items the
    // category becomes the key, so keyList switches to the categories and the category is checked
    // instead.
    QString reserved = LookupListInfo::reservedKey(list, value);
    if (list == LookupListInfo::Items) {
        key = m_fields[LookupListInfo::Categories]->trimmedText();
        // An item needs a category to be stored under. With none typed, the user is sent to the
        // category field.
        if (key.isEmpty()) {
            m_context.prompt.error(QStringLiteral("请先选择所属的类别"));
            m_form->field(LookupListInfo::Categories)->setFocus();
            return;
        }
        keyList = LookupListInfo::Categories;
        reserved = LookupListInfo::reservedKey(keyList, key);
    }
    if (!reserved.isEmpty()) {
        m_context.prompt.error(LookupListInfo::reservedMessage(keyList, reserved));
        return;
    }
    // requireBook() runs only after all local checks have passed, and before anything is written.
    if (!requireBook())
        return;
    // The store is written first, and the field gets the value only after the store accepts it. On
    // failure the database's last error is shown and the field stays unchanged.
    if (!m_lists.add(key, value, listBookId())) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    field->appendValue(value);
}

void RecordWindow::renameSelectedValue()
{
    LookupField* field = m_fields.at(std::size_t(m_currentList));
    const std::optional<QString> key = listKey(m_currentList);
    // Nothing happens without a selected value. For items, nothing happens without a selected
    // category either, since listKey() then has no key.
    if (!field->hasSelection() || !key)
        return;
    ListRenameWindow* window = renameWindow();
    // The field is updated only when the rename succeeds, using the old and new values the window
    // reports.
    if (window->rename(*key, m_currentList, listBookId(), field->selectedValue()))
        field->renameSelected(window->oldValue(), window->newValue());
}

void RecordWindow::deleteSelectedValue()
{
    LookupField* field = m_fields.at(std::size_t(m_currentList));
    const std::optional<QString> key = listKey(m_currentList);
    if (!field->hasSelection() || !key)
        return;
    const QString value = field->selectedValue();
    // Deletion needs a yes on a warning prompt naming the value.
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要删除 [") + value + QStringLiteral("] 吗？"),
                                   Prompt::Icon::Warning))
        return;
    if (!m_lists.remove(*key, value, listBookId())) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    field->removeSelected();
    // The item list belongs to the selected category, so removing a category also empties it.
    if (m_currentList == LookupListInfo::Categories)
        m_fields[LookupListInfo::Items]->setValues({});
}

// Checks run in this order: the date; then emptiness of people, methods, categories and items;
// only after that, whether any of them is unlisted. So an empty field is reported before an
// unlisted one. Notes are never checked. The emptiness error focuses nothing, while the unlisted
// error focuses the field.
bool RecordWindow::checkFields()
{
    DateField* date = m_form->dateField();
    // When settle() refuses the typed date, the field gets focus with its text selected, ready to
    // be retyped.
    if (!date->settle()) {
        m_context.prompt.error(date->refusal());
        date->setFocus();
        date->selectAll();
        return false;
    }
    const int checked[] = {LookupListInfo::People, LookupListInfo::Methods, LookupListInfo::Categories,
                           LookupListInfo::Items};
    for (int list : checked) {
        if (m_fields.at(std::size_t(list))->trimmedText().isEmpty()) {
            m_context.prompt.error(QStringLiteral("请先把数据填写完整"));
            return false;
        }
    }
    for (int list : checked) {
        if (m_fields.at(std::size_t(list))->isUnlisted()) {
            m_context.prompt.error(LookupListInfo::of(list).unlistedMessage);
            m_form->field(list)->setFocus();
            return false;
        }
    }
    return true;
}

Record RecordWindow::settledRecord()
{
    // Price and quantity are settled before the record is read, so a value still being typed
    // counts just as it would on a focus change.
    m_form->settlePrice();
    m_form->settleQuantity();
    return m_form->record();
}

void RecordWindow::setLeftHalfShown(bool shown)
{
    // Comparing with the panel's real visibility makes a repeated call do nothing, so the width
    // never changes twice. For example, 837 wide with the panel shown becomes 837 − 566 = 271 when
    // hidden, and 837 again when shown.
    if (shown == m_panel->isVisibleTo(this))
        return;
    m_panel->setVisible(shown);
    setFixedSize(width() + (shown ? leftHalfStep : -leftHalfStep), clientHeight);
    m_leftToggle->setText(shown ? QStringLiteral("隐藏左栏") : QStringLiteral("显示左栏"));
}

void RecordWindow::toggleLeftHalf()
{
    // The current state is read from the caption: any caption other than the one set while the
    // panel is shown means the panel is hidden, so this call shows it.
    setLeftHalfShown(m_leftToggle->text() != QStringLiteral("隐藏左栏"));
}

ListRenameWindow* RecordWindow::renameWindow()
{
    // The rename window is created on first use, parented to this window, and reused for every
    // later rename.
    if (!m_rename)
        m_rename = new ListRenameWindow(m_context, this);
    return m_rename;
}
