/*
 * Builds the filter panel from six list boxes in a two-row grid, the date tabs, reset and run
 * buttons and a close button, and reads them back as a LedgerFilter. Each list starts holding only
 * LedgerFilter::anyValue(). Lists given a lookup-list key reload that list for the active book on
 * every drop-down. The item list loads the items of the category shown in 类别, and the sign list
 * keeps its fixed - and + entries. The run and close buttons only emit signals, so running the
 * filter and hiding the panel are left to the owner.
 */
#include "ledger/FilterPanel.h"

#include "ledger/FilterDateTabs.h"
#include "ledger/ListComboBox.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/LookupListStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

FilterPanel::FilterPanel(LedgerStore& store, LookupListStore& lists, const QDate& startDate,
                         std::function<int()> activeBookId, QWidget* parent)
    : QFrame(parent), m_store(store), m_lists(lists), m_activeBookId(std::move(activeBookId)),
      m_people(fieldList(QStringLiteral("filterPeople"), LookupListStore::peopleKey())),
      m_method(fieldList(QStringLiteral("filterMethod"), LookupListStore::methodsKey())),
      m_category(fieldList(QStringLiteral("filterCategory"), LookupListStore::categoriesKey())),
      m_item(fieldList(QStringLiteral("filterItem"), QString())),
      m_sign(fieldList(QStringLiteral("filterSign"), QString())),
      m_note(fieldList(QStringLiteral("filterNote"), LookupListStore::notesKey())),
      m_dates(new FilterDateTabs(
          startDate, [this] { return m_store.years(m_activeBookId()); }, this))
{
    setObjectName(QStringLiteral("filterPanel"));
    setFrameShape(QFrame::StyledPanel);
    // The sign list has no key and no refill, so these two entries stay for the whole run.
    m_sign->addItems({QStringLiteral("-"), QStringLiteral("+")});
    // The note box is editable so a note can be typed; NoInsert keeps typed text from being added
    // to its items.
    m_note->setEditable(true);
    m_note->setInsertPolicy(QComboBox::NoInsert);
    m_note->setCurrentIndex(0);
    // The items of the chosen category; while 类别 shows "全部" (or nothing) there are none.
    connect(m_item, &ListComboBox::aboutToDropDown, this, [this] {
        // The category's text itself serves as the lookup key for its items. A blank or anyValue
        // category passes an empty key, which leaves only anyValue in the item list.
        const QString category = m_category->currentText().trimmed();
        const bool any = category.isEmpty() || category == LedgerFilter::anyValue();
        fillList(m_item, any ? QString() : category);
    });

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    const std::pair<const char*, ListComboBox*> boxes[] = {
        {"人员", m_people}, {"收支方式", m_method}, {"类别", m_category},
        {"项目", m_item},   {"标记", m_sign},       {"备注", m_note},
    };
    int position = 0;
    for (const auto& [caption, box] : boxes) {
        // Three label-and-box pairs fit in each row. For example, position 4 (标记) lands in row 1,
        // with its label in column 2 and its box in column 3.
        const int row = position / 3;
        const int column = position % 3 * 2;
        fields->addWidget(new QLabel(QString::fromUtf8(caption), this), row, column, Qt::AlignRight);
        fields->addWidget(box, row, column + 1);
        ++position;
    }

    auto* resetButton = new QPushButton(QStringLiteral("重设"), this);
    resetButton->setObjectName(QStringLiteral("filterReset"));
    connect(resetButton, &QPushButton::clicked, this, &FilterPanel::reset);
    auto* runButton = new QPushButton(QStringLiteral("查询"), this);
    runButton->setObjectName(QStringLiteral("filterRun"));
    connect(runButton, &QPushButton::clicked, this, &FilterPanel::runRequested);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(resetButton);
    buttons->addWidget(runButton);
    buttons->addStretch();

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("filterClose"));
    close->setToolTip(QStringLiteral("关闭"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &FilterPanel::closeRequested);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 3, 3);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(m_dates);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(close, 0, Qt::AlignTop);
}

// Every list starts with anyValue selected. Only a non-empty key connects the drop-down refill, so
// the item and sign lists rely on the wiring in the constructor.
ListComboBox* FilterPanel::fieldList(const QString& objectName, const QString& key)
{
    auto* list = new ListComboBox(this);
    list->setObjectName(objectName);
    list->setMinimumContentsLength(8);
    list->addItem(LedgerFilter::anyValue());
    list->setCurrentIndex(0);
    if (!key.isEmpty())
        connect(list, &ListComboBox::aboutToDropDown, this, [this, list, key] { fillList(list, key); });
    return list;
}

void FilterPanel::fillList(ListComboBox* list, const QString& key)
{
    const QString shown = list->currentText();
    list->clear();
    list->addItem(LedgerFilter::anyValue());
    if (!key.isEmpty())
        list->addItems(m_lists.load(key, m_activeBookId()));
    // A value no longer in the list gives index -1 and a blank box, except in the editable note
    // box.
    list->setCurrentIndex(list->findText(shown));
    // A note typed by hand stays in its box: it is a criterion of its own, not a list entry.
    if (list->isEditable())
        list->setEditText(shown);
}

LedgerFilter FilterPanel::criteria() const
{
    LedgerFilter filter;
    // Each field takes its box's text as shown, so anyValue and a typed note pass through
    // unchanged; the date mode and dates come from the tabs.
    filter.people = m_people->currentText();
    filter.fangshi = m_method->currentText();
    filter.leibie = m_category->currentText();
    filter.xiang = m_item->currentText();
    filter.szflag = m_sign->currentText();
    filter.beizhu = m_note->currentText();
    m_dates->applyTo(filter);
    return filter;
}

void FilterPanel::reset()
{
    // Index 0 is anyValue in every list, since both fieldList and fillList put it first. The date
    // tabs are left as they are.
    for (ListComboBox* list : {m_sign, m_people, m_method, m_category, m_item, m_note})
        list->setCurrentIndex(0);
}
