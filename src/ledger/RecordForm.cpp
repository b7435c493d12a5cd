/*
 * Lays the record form out as a grid: labels in column 0 and fields in column 1, where a field
 * without an add button also spans column 2. Add buttons go in column 2 and the optional clear
 * boxes in column 3, and the date and amount messages each take a row of their own. A focus move
 * out of a number box settles it, with 0 for the price and 1 for the quantity as fallbacks, and
 * then shows the total as the formatted product. Refusals from the number boxes and the date field
 * show in red labels, which hide again on the next user edit, focus move or settled date. The tab
 * order comes from tabChain once every widget exists, and the amounts are reset last.
 */
#include "ledger/RecordForm.h"

#include "common/NoWheelComboBox.h"
#include "data/Format.h"
#include "ledger/DateField.h"
#include "ledger/LookupListInfo.h"
#include "ledger/NumberEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Text colours the text of a line edit or an editable box; ButtonText colours what a non-editable
// combo box draws.
void paintText(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// Hidden until a refusal sets its text and shows it.
QLabel* messageLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace

RecordForm::RecordForm(const Clock& clock, bool withClearBoxes, QWidget* parent)
    : QWidget(parent), m_book(new NoWheelComboBox(this)), m_date(new DateField(clock, this)),
      m_dateMessage(messageLabel(QStringLiteral("dateMessage"), this)), m_sign(new NoWheelComboBox(this)),
      m_price(new NumberEdit(QStringLiteral("单价"), this)),
      m_quantity(new NumberEdit(QStringLiteral("数量"), this)), m_total(new QLineEdit(this)),
      m_amountMessage(messageLabel(QStringLiteral("amountMessage"), this))
{
    m_book->setObjectName(QStringLiteral("bookBox"));
    m_date->setObjectName(QStringLiteral("dateEdit"));
    m_sign->setObjectName(QStringLiteral("signBox"));
    m_sign->addItems({QStringLiteral("-"), QStringLiteral("+")});
    paintText(m_sign, Qt::red);
    m_price->setObjectName(QStringLiteral("priceEdit"));
    QFont large = m_price->font();
    large.setPointSize(large.pointSize() + 5);
    large.setBold(true);
    m_price->setFont(large);
    m_quantity->setObjectName(QStringLiteral("quantityEdit"));
    m_total->setObjectName(QStringLiteral("totalEdit"));
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);
    paintText(m_total, Qt::red);

    // The seven names go in turn to the seven clearable rows: person, method, category, item,
    // price, quantity and note. Each row takes the next name by the number of boxes made so far,
    // so adding a clearable row needs another name here.
    static const char* const clearBoxNames[] = {"form2CheckBox1", "form2CheckBox7", "form2CheckBox2",
                                                "form2CheckBox3", "form2CheckBox4", "form2CheckBox11",
                                                "form2CheckBox5"};
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(3);
    layout->setVerticalSpacing(9);
    layout->setColumnStretch(1, 1);
    int row = 0;
    // row is captured by reference, so each call fills the next grid row and then moves on.
    auto addRow = [&](const QString& label, QWidget* field, QToolButton* add, bool clearable) {
        layout->addWidget(new QLabel(label, this), row, 0);
        layout->addWidget(field, row, 1, 1, add ? 1 : 2);
        if (add)
            layout->addWidget(add, row, 2);
        if (withClearBoxes && clearable) {
            auto* box = new QCheckBox(this);
            box->setFocusPolicy(Qt::NoFocus);
            // Example: the third clearable row (category) finds two boxes already made and takes
            // "form2CheckBox2".
            box->setObjectName(QString::fromLatin1(clearBoxNames[m_clearBoxes.size()]));
            m_clearBoxes.append(box);
            layout->addWidget(box, row, 3);
        }
        ++row;
    };
    auto addLookupRow = [&](int list) {
        auto* field = new NoWheelComboBox(this);
        field->setEditable(true);
        // Object names count from 1: list 0 gives "field1" and "addButton1".
        field->setObjectName(QStringLiteral("field%1").arg(list + 1));
        auto* add = new QToolButton(this);
        add->setObjectName(QStringLiteral("addButton%1").arg(list + 1));
        add->setText(QStringLiteral("+"));
        add->setFocusPolicy(Qt::NoFocus);
        add->setToolTip(QStringLiteral("添加到") + LookupListInfo::of(list).groupTitle +
                        QStringLiteral("（在栏中按 Enter）"));
        m_fields.at(std::size_t(list)) = field;
        m_addButtons.at(std::size_t(list)) = add;
        addRow(LookupListInfo::of(list).fieldLabel, field, add, true);
    };

    addRow(QStringLiteral("帐套"), m_book, nullptr, false);
    addRow(QStringLiteral("日期"), m_date, nullptr, false);
    // row++ gives the date message a row of its own under the date, spanning columns 1 to 3.
    layout->addWidget(m_dateMessage, row++, 1, 1, 3);
    // These rows fill m_fields and m_addButtons by list index; the note row is added further down,
    // after the amounts.
    for (int list :
         {LookupListInfo::People, LookupListInfo::Methods, LookupListInfo::Categories, LookupListInfo::Items})
        addLookupRow(list);
    addRow(QStringLiteral("标记"), m_sign, nullptr, false);
    addRow(QStringLiteral("单价"), m_price, nullptr, true);
    auto* amounts = new QWidget(this);
    auto* amountsLayout = new QHBoxLayout(amounts);
    amountsLayout->setContentsMargins(0, 0, 0, 0);
    amountsLayout->setSpacing(3);
    amountsLayout->addWidget(m_quantity, 2);
    amountsLayout->addWidget(new QLabel(QStringLiteral("总价"), amounts));
    amountsLayout->addWidget(m_total, 3);
    // The quantity row holds the quantity box and the read-only total side by side, weighted 2 to
    // 3.
    addRow(QStringLiteral("数量"), amounts, nullptr, true);
    // Under both number boxes: why a key typed into one of them was refused.
    layout->addWidget(m_amountMessage, row++, 1, 1, 3);
    addLookupRow(LookupListInfo::Notes);

    connect(m_price, &NumberEdit::focusMoved, this, &RecordForm::settlePrice);
    connect(m_quantity, &NumberEdit::focusMoved, this, &RecordForm::settleQuantity);
    for (NumberEdit* edit : {m_price, m_quantity}) {
        connect(edit, &NumberEdit::refused, this, &RecordForm::showRefusal);
        // textEdited fires only for user typing, so the program's setText calls leave a shown
        // message in place.
        connect(edit, &QLineEdit::textEdited, m_amountMessage, &QWidget::hide);
        connect(edit, &NumberEdit::focusMoved, m_amountMessage, &QWidget::hide);
    }
    connect(m_date, &DateField::refused, this, [this](const QString& message) {
        m_dateMessage->setText(message);
        m_dateMessage->show();
    });
    connect(m_date, &DateField::settled, m_dateMessage, &QWidget::hide);
    connect(m_date, &QLineEdit::textEdited, m_dateMessage, &QWidget::hide);

    // setTabOrder links each widget to the one after it, in the order of tabChain.
    const QList<QWidget*> chain = tabChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    // Runs after the connections, so the defaults are set with the total left empty.
    resetAmounts();
}

QList<QWidget*> RecordForm::tabChain() const
{
    return {m_book,
            m_date,
            m_fields[LookupListInfo::People],
            m_fields[LookupListInfo::Methods],
            m_fields[LookupListInfo::Categories],
            m_fields[LookupListInfo::Items],
            m_sign,
            m_price,
            m_quantity,
            m_fields[LookupListInfo::Notes]};
}

void RecordForm::selectFocusedText()
{
    // The lookup fields are editable combo boxes, so their text lives in the embedded line edit.
    for (NoWheelComboBox* field : m_fields) {
        if (field->hasFocus())
            field->lineEdit()->selectAll();
    }
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_date), static_cast<QLineEdit*>(m_price),
                            static_cast<QLineEdit*>(m_quantity)}) {
        if (edit->hasFocus())
            edit->selectAll();
    }
}

QString RecordForm::sign() const
{
    return m_sign->currentText();
}

void RecordForm::setSign(const QString& sign)
{
    // A text other than "-" or "+" gives -1 and leaves no sign selected.
    m_sign->setCurrentIndex(m_sign->findText(sign));
}

void RecordForm::settlePrice()
{
    if (!m_price->hasNumber())
        m_price->setText(QStringLiteral("0"));
    showTotal();
}

void RecordForm::settleQuantity()
{
    // The text is compared as typed, so besides a box without a number, only the exact text "0" is
    // replaced by "1".
    if (!m_quantity->hasNumber() || m_quantity->text() == QLatin1String("0"))
        m_quantity->setText(QStringLiteral("1"));
    showTotal();
}

void RecordForm::showRefusal(const QString& message)
{
    m_amountMessage->setText(message);
    m_amountMessage->show();
}

void RecordForm::showTotal()
{
    // Price 2.5 and quantity 4 show the formatted 10.
    m_total->setText(formatNumber(m_price->value() * m_quantity->value()));
}

void RecordForm::resetAmounts()
{
    // setText does not emit textEdited, so a shown refusal message stays until its next hiding
    // signal.
    m_price->setText(QStringLiteral("0"));
    m_quantity->setText(QStringLiteral("1"));
    clearTotal();
}

void RecordForm::clearTotal()
{
    m_total->clear();
}

void RecordForm::setAmounts(double price, double quantity, double total)
{
    m_price->setValue(price);
    m_quantity->setValue(quantity);
    // The total is shown as given, not worked out again from the price and quantity.
    m_total->setText(formatNumber(total));
}

Record RecordForm::record() const
{
    Record record;
    record.datee = m_date->date();
    record.szflag = sign();
    record.people = m_fields[LookupListInfo::People]->currentText().trimmed();
    record.fangshi = m_fields[LookupListInfo::Methods]->currentText().trimmed();
    record.leibie = m_fields[LookupListInfo::Categories]->currentText().trimmed();
    record.xiang = m_fields[LookupListInfo::Items]->currentText().trimmed();
    // Only the note keeps its blanks as typed.
    record.beizhu = m_fields[LookupListInfo::Notes]->currentText();
    record.jine = m_price->value();
    record.shuliang = m_quantity->value();
    // The total is computed from the two values, not read from the total box.
    record.zjia = record.jine * record.shuliang;
    return record;
}
