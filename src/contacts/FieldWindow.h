#pragma once

#include "contacts/store/Contact.h"

#include <QDialog>
#include <array>

struct AppContext;
class ContactFieldStore;
class QCheckBox;
class QLineEdit;

// 编辑字段: names, column widths and visibility of the fifteen contact fields. A display box
// writes at once; names and sizes are written by "保存". Closing the window after a change
// announces it, so the address book lays its columns out again.
class FieldWindow : public QDialog
{
    Q_OBJECT
public:
    FieldWindow(AppContext& context, ContactFieldStore& store, QWidget* parent = nullptr);

signals:
    void configurationChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void displayChanged(int index, bool display);
    void setAllDisplayed(bool display);
    void save();
    void closed();

    AppContext& m_context;
    ContactFieldStore& m_store;
    std::array<QLineEdit*, Contact::fieldCount> m_names{};
    std::array<QLineEdit*, Contact::fieldCount> m_sizes{};
    std::array<QCheckBox*, Contact::fieldCount> m_displays{};
    bool m_loaded = false;
    bool m_filling = false;
    bool m_changed = false;
};
