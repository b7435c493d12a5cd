#pragma once

#include "data/Record.h"

#include <QWidget>
#include <array>

class Clock;
class DateField;
class NoWheelComboBox;
class NumberEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The fields of the record windows, top to bottom: 帐套, 日期, 人员, 方式, 类别, 项目 (each with
// its add button), 标记, 单价, 数量 with 总价 beside it, and 备注. The entry window also has a
// clear-after-save box beside each value field. Keeps the total equal to price times quantity, and
// says under the date and under the number boxes why what was typed there was refused. Tab goes
// through the fields top to bottom; the add buttons, the total and the boxes are left out of it.
class RecordForm : public QWidget
{
    Q_OBJECT
public:
    RecordForm(const Clock& clock, bool withClearBoxes, QWidget* parent = nullptr);

    NoWheelComboBox* bookBox() const { return m_book; }
    DateField* dateField() const { return m_date; }
    // The field of a lookup list (LookupListInfo::Index) and its add button.
    NoWheelComboBox* field(int list) const { return m_fields.at(std::size_t(list)); }
    QToolButton* addButton(int list) const { return m_addButtons.at(std::size_t(list)); }
    NumberEdit* priceEdit() const { return m_price; }
    NumberEdit* quantityEdit() const { return m_quantity; }
    QString sign() const;
    void setSign(const QString& sign);
    // The clear-after-save boxes in the order form2CheckBox1, 7, 2, 3, 4, 11, 5; none without them.
    const QList<QCheckBox*>& clearBoxes() const { return m_clearBoxes; }

    // As on a focus change of the price box: an empty (or unreadable) price becomes 0, then the
    // total is shown anew.
    void settlePrice();
    // As on a focus change of the quantity box: an empty or "0" quantity becomes 1, then the total.
    void settleQuantity();
    // Price 0, quantity 1, total empty.
    void resetAmounts();
    void clearTotal();
    void setAmounts(double price, double quantity, double total);

    // After a save: the text of the field that has the focus is selected whole, so that what is
    // typed next replaces it (the others are selected whole when Tab reaches them).
    void selectFocusedText();
    // The fields in the order Tab goes through them, 帐套 first.
    QList<QWidget*> tabChain() const;

    // Date, sign, the trimmed lookup texts (the note as typed), price and quantity.
    Record record() const;

private:
    void showTotal();
    void showRefusal(const QString& message);

    NoWheelComboBox* m_book;
    DateField* m_date;
    QLabel* m_dateMessage;
    std::array<NoWheelComboBox*, 5> m_fields{};
    std::array<QToolButton*, 5> m_addButtons{};
    NoWheelComboBox* m_sign;
    NumberEdit* m_price;
    NumberEdit* m_quantity;
    QLineEdit* m_total;
    QLabel* m_amountMessage;
    QList<QCheckBox*> m_clearBoxes;
};
