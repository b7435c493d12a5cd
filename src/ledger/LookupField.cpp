/*
 * Keeps a list box and an editable combo box showing one list of values. A click or Enter in the
 * list fills the field and emits picked. Typing runs evaluate, which selects the case-insensitive
 * match and colours the text, and then emits edited. The editing methods change both widgets
 * together and block the combo box's signals, so text the program sets runs neither the lookup nor
 * edited.
 */
#include "ledger/LookupField.h"

#include "ledger/InitialsCompleter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

LookupField::LookupField(QListWidget* listBox, QComboBox* box, QObject* parent)
    : QObject(parent), m_listBox(listBox), m_box(box)
{
    // Enter adds the typed value to the list (the window's job), never to the drop-down by itself.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    // A typed Enter arrives at the combo box (the line edit's focus proxy); one sent straight to
    // the line edit is taken there.
    m_box->installEventFilter(this);
    m_box->lineEdit()->installEventFilter(this);
    // Enter in the list box fills the field as a click does.
    m_listBox->installEventFilter(this);
    new InitialsCompleter(m_box, this);
    connect(m_listBox, &QListWidget::itemClicked, this, &LookupField::onListClicked);
    connect(m_box, &QComboBox::editTextChanged, this, &LookupField::onTextEdited);
    // Starts as listed, so an empty field is not drawn red.
    setUnlisted(false);
}

QString LookupField::text() const
{
    return m_box->currentText();
}

QString LookupField::trimmedText() const
{
    return text().trimmed();
}

void LookupField::setText(const QString& text)
{
    // Blocking suppresses editTextChanged, which is the only path to onTextEdited.
    const QSignalBlocker blocker(m_box);
    m_box->setEditText(text);
}

void LookupField::clear()
{
    setText(QString());
    m_listBox->clearSelection();
    // clearSelection alone would leave a current row, and Enter in the list box would still fill
    // the field from it. Row -1 removes that as well.
    m_listBox->setCurrentRow(-1);
    setUnlisted(false);
}

void LookupField::evaluate()
{
    const QString value = trimmedText();
    for (int row = 0; row < m_listBox->count(); ++row) {
        // The trimmed text is compared case-insensitively: " cash " matches the entry "Cash",
        // which becomes the current row.
        if (m_listBox->item(row)->text().compare(value, Qt::CaseInsensitive) == 0) {
            m_listBox->setCurrentRow(row);
            setUnlisted(false);
            return;
        }
    }
    m_listBox->clearSelection();
    m_listBox->setCurrentRow(-1);
    setUnlisted(true);
}

QStringList LookupField::values() const
{
    QStringList result;
    for (int row = 0; row < m_listBox->count(); ++row)
        result.append(m_listBox->item(row)->text());
    return result;
}

void LookupField::setValues(const QStringList& values)
{
    m_listBox->clear();
    m_listBox->addItems(values);
    setDropDown(values);
}

QString LookupField::selectedValue() const
{
    const QList<QListWidgetItem*> selected = m_listBox->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

bool LookupField::hasSelection() const
{
    return !m_listBox->selectedItems().isEmpty();
}

void LookupField::appendValue(const QString& value)
{
    m_listBox->addItem(value);
    m_listBox->setCurrentRow(m_listBox->count() - 1);
    const QSignalBlocker blocker(m_box);
    // Adding to an empty combo box makes the new item current and replaces the edit text. Saving
    // the typed text and index and putting them back keeps the field as the user left it.
    const QString typed = m_box->currentText();
    const int index = m_box->currentIndex();
    m_box->addItem(value);
    m_box->setCurrentIndex(index);
    m_box->setEditText(typed);
    setUnlisted(false);
}

void LookupField::renameSelected(const QString& oldValue, const QString& newValue)
{
    const QList<QListWidgetItem*> selected = m_listBox->selectedItems();
    if (!selected.isEmpty())
        selected.constFirst()->setText(newValue);
    const QSignalBlocker blocker(m_box);
    // Exact, case-sensitive match, so only the entry spelled like oldValue changes. When there is
    // none (-1), the drop-down is left as it was.
    const int entry = m_box->findText(oldValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        m_box->setItemText(entry, newValue);
    m_box->setEditText(newValue);
}

void LookupField::removeSelected()
{
    const QList<QListWidgetItem*> selected = m_listBox->selectedItems();
    if (selected.isEmpty())
        return;
    const QString value = selected.constFirst()->text();
    // The text is copied out first because deleting the item removes it from the list box.
    delete selected.constFirst();
    const QSignalBlocker blocker(m_box);
    const int entry = m_box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        m_box->removeItem(entry);
    // Removing an entry can move the current index onto another entry and show its text. Index -1
    // and an empty text leave the field empty.
    m_box->setCurrentIndex(-1);
    m_box->setEditText(QString());
}

void LookupField::appendValues(const QStringList& values)
{
    m_listBox->addItems(values);
    const QSignalBlocker blocker(m_box);
    const QString typed = m_box->currentText();
    const int index = m_box->currentIndex();
    m_box->addItems(values);
    m_box->setCurrentIndex(index);
    m_box->setEditText(typed);
}

void LookupField::takeSelected()
{
    const QList<QListWidgetItem*> selected = m_listBox->selectedItems();
    if (selected.isEmpty())
        return;
    const QString value = selected.constFirst()->text();
    delete selected.constFirst();
    // After the delete another row may become current. Clearing the selection keeps that row from
    // being taken as picked.
    m_listBox->clearSelection();
    const QSignalBlocker blocker(m_box);
    const QString typed = m_box->currentText();
    const int entry = m_box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        m_box->removeItem(entry);
    m_box->setCurrentIndex(-1);
    m_box->setEditText(typed);
}

void LookupField::onListClicked()
{
    const QString value = selectedValue();
    if (!hasSelection())
        return;
    setText(value);
    setUnlisted(false);
    emit picked(value);
}

void LookupField::onTextEdited()
{
    evaluate();
    emit edited(trimmedText());
}

bool LookupField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // This needs a current row. The row is selected first because onListClicked reads the
        // selection, and then focus returns to the field so typing can go on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_listBox->currentItem()) {
            m_listBox->currentItem()->setSelected(true);
            onListClicked();
            m_box->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Taken here: the line edit leaves Enter to the combo box, which hands it back to the line
    // edit, so its returnPressed would come twice.
    if ((watched == m_box || watched == m_box->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit enterPressed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LookupField::setUnlisted(bool unlisted)
{
    m_unlisted = unlisted;
    QLineEdit* edit = m_box->lineEdit();
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, unlisted ? QColor(Qt::red) : QColor(Qt::black));
    edit->setPalette(palette);
}

void LookupField::setDropDown(const QStringList& values)
{
    const QSignalBlocker blocker(m_box);
    m_box->clear();
    m_box->addItems(values);
    m_box->setCurrentIndex(-1);
    m_box->setEditText(QString());
}
