/*
 * Builds a row for every one of the Contact::fieldCount fields up front and keeps their widgets in
 * arrays indexed by field number minus one. configure then shows, hides and names the rows from
 * the field list, while values and setValues move the texts in and out in that same index order.
 */
#include "contacts/ContactFormRows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A field holds up to 255 characters; the box takes no more.
constexpr int maximumValueLength = 255;

} // namespace

ContactFormRows::ContactFormRows(bool withClearBoxes, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Object names count from 1: i = 0 gives panel1, field1, value1 and CheckTXL1.
    for (int i = 0; i < Contact::fieldCount; ++i) {
        const QString n = QString::number(i + 1);
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("panel") + n);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLineEdit(panel);
        name->setObjectName(QStringLiteral("field") + n);
        name->setReadOnly(true);
        // The name box takes no focus, so Tab moves between value boxes only.
        name->setFocusPolicy(Qt::NoFocus);
        name->setFixedWidth(90);
        auto* value = new QLineEdit(panel);
        value->setObjectName(QStringLiteral("value") + n);
        value->setMaxLength(maximumValueLength);
        row->addWidget(name);
        row->addWidget(value, 1);
        if (withClearBoxes) {
            auto* clear = new QCheckBox(panel);
            clear->setObjectName(QStringLiteral("CheckTXL") + n);
            clear->setToolTip(QStringLiteral("保存后清除"));
            row->addWidget(clear);
            // Without clear boxes the array keeps its null entries, which clearBox returns.
            m_clearBoxes[std::size_t(i)] = clear;
        }
        layout->addWidget(panel);
        m_panels[std::size_t(i)] = panel;
        m_names[std::size_t(i)] = name;
        m_values[std::size_t(i)] = value;
    }
    layout->addStretch();
}

void ContactFormRows::configure(const std::vector<ContactField>& fields)
{
    for (const ContactField& field : fields) {
        // Numbers outside 1..fieldCount are skipped so they cannot index past the arrays; rows no
        // field names keep their current state.
        if (field.number < 1 || field.number > Contact::fieldCount)
            continue;
        const std::size_t i = std::size_t(field.number - 1);
        m_panels[i]->setVisible(field.display);
        m_names[i]->setText(field.name);
    }
}

std::array<QString, Contact::fieldCount> ContactFormRows::values() const
{
    std::array<QString, Contact::fieldCount> values;
    // Values come back trimmed.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = m_values[i]->text().trimmed();
    return values;
}

void ContactFormRows::setValues(const std::array<QString, Contact::fieldCount>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A longer value stored before is shown whole, never cut to the box's length.
        m_values[i]->setMaxLength(std::max(maximumValueLength, int(values[i].size())));
        m_values[i]->setText(values[i]);
    }
}

void ContactFormRows::clearValue(int index)
{
    // index is 0-based, the field number minus one.
    m_values[std::size_t(index)]->clear();
}
