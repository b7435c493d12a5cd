#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;
class QListWidget;

// One field of a record window tied to its lookup list box: the list box and the field's
// drop-down hold the same values; a click or Enter in the list box fills the field; a typed or
// chosen text is looked up in the list and shown black when listed, red when not. Pinyin initials
// typed into the field offer the values they stand for.
class LookupField : public QObject
{
    Q_OBJECT
public:
    LookupField(QListWidget* listBox, QComboBox* box, QObject* parent = nullptr);

    QString text() const;
    QString trimmedText() const;
    // Puts a text in as the program does: the listed/unlisted rule does not run, the colour stays.
    void setText(const QString& text);
    // Empties the field and takes the highlight off the list box, so no old pick looks chosen.
    void clear();
    bool isUnlisted() const { return m_unlisted; }
    // Looks the trimmed text up in the list as a user's change does: selects the match, sets the colour.
    void evaluate();

    QStringList values() const;
    // Replaces the values of list box and drop-down and empties the field.
    void setValues(const QStringList& values);
    // The selected value of the list box, empty when none is selected.
    QString selectedValue() const;
    bool hasSelection() const;

    // A value just added to the list: appended to list box (selected there) and drop-down; black.
    void appendValue(const QString& value);
    // The selected entry of the list box and the drop-down's entry equal to oldValue become
    // newValue, and so does the field's text (its colour stays).
    void renameSelected(const QString& oldValue, const QString& newValue);
    // Removes the selected value from list box and drop-down and empties the field.
    void removeSelected();
    // Values copied in from elsewhere: appended to list box and drop-down; the selection, the
    // field's text and its colour stay.
    void appendValues(const QStringList& values);
    // Removes the selected entry of the list box and the drop-down's entry equal to it; the
    // field's text stays.
    void takeSelected();

signals:
    // The user clicked a value of the list box or pressed Enter on it; the field holds it now.
    void picked(const QString& value);
    // The user typed or chose a text in the field; it has been looked up already.
    void edited(const QString& trimmedText);
    // Enter in the field.
    void enterPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onListClicked();
    void onTextEdited();
    void setUnlisted(bool unlisted);
    // Sets the drop-down's entries without the combo box taking the first one as its text.
    void setDropDown(const QStringList& values);

    QListWidget* m_listBox;
    QComboBox* m_box;
    bool m_unlisted = false;
};
