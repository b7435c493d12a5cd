#pragma once

#include "contacts/store/Contact.h"
#include "contacts/store/ContactField.h"

#include <QWidget>
#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;

// The fifteen input rows of the contact forms, built from the field configuration: row n
// (panel n) holds the field's name (field n, read-only), its value (value n) and, in the
// new-contact form, the clear-after-save box (CheckTXL n). A hidden row takes no space.
class ContactFormRows : public QWidget
{
    Q_OBJECT
public:
    explicit ContactFormRows(bool withClearBoxes, QWidget* parent = nullptr);

    // Shows or hides each row and names it as configured.
    void configure(const std::vector<ContactField>& fields);
    std::array<QString, Contact::fieldCount> values() const;
    void setValues(const std::array<QString, Contact::fieldCount>& values);
    void clearValue(int index);

    // Null in the edit form.
    QCheckBox* clearBox(int index) const { return m_clearBoxes[std::size_t(index)]; }

private:
    std::array<QWidget*, Contact::fieldCount> m_panels{};
    std::array<QLineEdit*, Contact::fieldCount> m_names{};
    std::array<QLineEdit*, Contact::fieldCount> m_values{};
    std::array<QCheckBox*, Contact::fieldCount> m_clearBoxes{};
};
