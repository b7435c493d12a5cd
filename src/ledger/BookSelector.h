#pragma once

#include <QStringList>
#include <QWidget>

class NoWheelComboBox;
class QToolButton;

// The account-book selector of the ledger page: a drop-down list of the names of the books the
// user may see (no free text, deaf to the mouse wheel) and the small "编辑帐套" button beside it.
class BookSelector : public QWidget
{
    Q_OBJECT
public:
    explicit BookSelector(QWidget* parent = nullptr);

    // Replaces the entries; none is selected afterwards.
    void setNames(const QStringList& names);
    QStringList names() const;
    // Selects the entry with exactly this name; nothing is selected when no entry has it.
    void selectName(const QString& name);
    void clearSelection();
    // Text of the selected entry; empty when none is selected.
    QString currentName() const;
    int currentIndex() const;
    bool isEmpty() const;
    void focusList();

    void setEditButtonEnabled(bool enabled);

signals:
    // The user chose an entry, whether or not it was selected already.
    void chosen(const QString& name);
    void editRequested();

private:
    NoWheelComboBox* m_list;
    QToolButton* m_edit;
};
