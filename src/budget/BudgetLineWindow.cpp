/*
 * Builds the form that the new-line and edit windows share, and wires it up. A change of category
 * refills the items. A refused amount shows a red message, and the next edit by the user hides it.
 * The button calls the subclass's save. prepare resets the form for each opening. selectValue and
 * selectFirst put stored or default values into the lists. lineFromFields checks the fields and
 * turns each "全部" into an empty string, which is how the store keeps it.
 */
#include "budget/BudgetLineWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "ledger/NumberEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

BudgetLineWindow::BudgetLineWindow(AppContext& context, const QString& title, const QString& buttonText,
                                   QWidget* parent)
    : QDialog(parent), m_context(context), m_store(context.db), m_lists(context.db),
      m_book(new QLineEdit(this)), m_month(new QLineEdit(this)), m_people(new QListWidget(this)),
      m_methods(new QListWidget(this)), m_categories(new QListWidget(this)), m_items(new QListWidget(this)),
      m_amount(new NumberEdit(QStringLiteral("预算金额"), this)), m_amountMessage(new QLabel(this)),
      m_sign(new NoWheelComboBox(this)), m_saveButton(new QPushButton(buttonText, this))
{
    setWindowTitle(title);
    m_book->setObjectName(QStringLiteral("bookField"));
    m_book->setReadOnly(true);
    m_month->setObjectName(QStringLiteral("monthField"));
    m_month->setReadOnly(true);
    m_people->setObjectName(QStringLiteral("peopleList"));
    m_methods->setObjectName(QStringLiteral("methodList"));
    m_categories->setObjectName(QStringLiteral("categoryList"));
    m_items->setObjectName(QStringLiteral("itemList"));
    m_amount->setObjectName(QStringLiteral("amountEdit"));
    m_amountMessage->setObjectName(QStringLiteral("amountMessage"));
    m_amountMessage->setWordWrap(true);
    QPalette messagePalette = m_amountMessage->palette();
    messagePalette.setColor(QPalette::WindowText, Qt::red);
    m_amountMessage->setPalette(messagePalette);
    m_amountMessage->hide();
    m_sign->setObjectName(QStringLiteral("signCombo"));
    // Expenditure sits at index 0, which is the sign the new-line window starts with.
    m_sign->addItems({BudgetLine::expenditure(), BudgetLine::income()});
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("帐套"), this), 0, 0);
    layout->addWidget(m_book, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("年月"), this), 0, 2);
    layout->addWidget(m_month, 0, 3);
    // The same caption-to-list table appears again in lineFromFields, where the captions name the
    // list that has no selection.
    const std::pair<const char*, QListWidget*> lists[] = {
        {"人员", m_people}, {"支付方式", m_methods}, {"类别", m_categories}, {"项目", m_items}};
    auto* listRow = new QHBoxLayout;
    for (const auto& [caption, list] : lists) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromUtf8(caption), this));
        list->setFixedSize(130, 200);
        column->addWidget(list);
        listRow->addLayout(column);
    }
    layout->addLayout(listRow, 1, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("预算金额"), this), 2, 0);
    layout->addWidget(m_amount, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("标记"), this), 2, 2);
    layout->addWidget(m_sign, 2, 3);
    layout->addWidget(m_amountMessage, 3, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons, 4, 0, 1, 4);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // currentRowChanged also fires on programmatic selection, which is how edit's selectValue on
    // the categories refills the items.
    connect(m_categories, &QListWidget::currentRowChanged, this, &BudgetLineWindow::onCategoryChanged);
    connect(m_amount, &NumberEdit::refused, this, [this](const QString& message) {
        m_amountMessage->setText(message);
        m_amountMessage->show();
    });
    // textEdited fires only on the user's typing, not on setValue, which is why prepare hides the
    // message itself.
    connect(m_amount, &QLineEdit::textEdited, m_amountMessage, &QWidget::hide);
    // The lambda calls save() virtually, so whichever subclass owns the form handles the click.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

void BudgetLineWindow::prepare(const BudgetPeriod& period)
{
    m_period = period;
    m_book->setText(period.bookName);
    m_month->setText(period.caption());
    // The amount is reset only when the window opens. Within one opening, the fields keep their
    // values between saves.
    m_amount->setValue(0);
    m_amountMessage->hide();
    fillList(m_people, LookupListStore::peopleKey());
    fillList(m_methods, LookupListStore::methodsKey());
    fillList(m_categories, LookupListStore::categoriesKey());
    // Categories were filled with signals blocked, so the items are filled here directly, holding
    // "全部" alone.
    fillItems(BudgetLine::all());
}

void BudgetLineWindow::fillList(QListWidget* list, const QString& key)
{
    // Without the blocker, clearing the categories would emit currentRowChanged and refill the
    // items in the middle of the fill.
    const QSignalBlocker blocker(list);
    list->clear();
    // "全部" is always row 0; selectFirst and selectValue depend on this.
    list->addItem(BudgetLine::all());
    list->addItems(m_lists.load(key, m_period.bookId));
}

void BudgetLineWindow::fillItems(const QString& category)
{
    m_items->clear();
    m_items->addItem(BudgetLine::all());
    // A category name is itself the lookup key for its items, while "全部" has no items of its own.
    if (category != BudgetLine::all())
        m_items->addItems(m_lists.load(category, m_period.bookId));
    // The items are not signal-blocked, so selecting their first row happens in the usual way.
    selectFirst(m_items);
}

void BudgetLineWindow::onCategoryChanged()
{
    const QListWidgetItem* category = m_categories->currentItem();
    // A missing current item, for example while the category list is being cleared, is treated
    // like "全部".
    fillItems(category ? category->text() : BudgetLine::all());
}

void BudgetLineWindow::selectFirst(QListWidget* list)
{
    list->setCurrentRow(0);
}

void BudgetLineWindow::selectValue(QListWidget* list, const QString& value)
{
    // An empty stored field stands for "全部", which is always row 0.
    if (value.isEmpty()) {
        selectFirst(list);
        return;
    }
    // Row 0 ("全部") is skipped, so only the book's own entries are compared.
    for (int row = 1; row < list->count(); ++row) {
        if (list->item(row)->text().compare(value, Qt::CaseInsensitive) == 0) {
            list->setCurrentRow(row);
            return;
        }
    }
    // The entry was renamed or removed since the line was stored: kept in red, as typed values
    // that are not in their list show.
    auto* stale = new QListWidgetItem(value, list);
    stale->setForeground(Qt::red);
    list->setCurrentItem(stale);
}

std::optional<BudgetLine> BudgetLineWindow::lineFromFields()
{
    // The amount is checked first. Focus goes to the first field at fault, so the user lands on
    // it.
    if (!m_amount->hasNumber()) {
        m_context.prompt.error(QStringLiteral("请输入预算金额"));
        m_amount->setFocus();
        return std::nullopt;
    }
    const std::pair<const char*, QListWidget*> lists[] = {
        {"人员", m_people}, {"支付方式", m_methods}, {"类别", m_categories}, {"项目", m_items}};
    for (const auto& [caption, list] : lists) {
        if (list->selectedItems().isEmpty()) {
            m_context.prompt.error(QStringLiteral("请选择") + QString::fromUtf8(caption));
            list->setFocus();
            return std::nullopt;
        }
    }
    // Mapping "全部" to an empty string matches the way selectValue reads an empty stored value
    // back.
    const auto chosen = [](const QListWidget* list) {
        const QString text = list->selectedItems().constFirst()->text();
        return text == BudgetLine::all() ? QString() : text;
    };
    BudgetLine line;
    line.zhangtao = m_period.bookId;
    line.iyear = m_period.year;
    line.imonth = m_period.month;
    line.people = chosen(m_people);
    line.fangshi = chosen(m_methods);
    line.leibie = chosen(m_categories);
    line.xiangmu = chosen(m_items);
    line.szflag = m_sign->currentText();
    line.ysjine = m_amount->value();
    return line;
}
