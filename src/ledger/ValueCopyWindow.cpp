/*
 * Base of the one-list copy windows. It shows, in a group box, the source book's values that the
 * entry window's list lacks, with copy-all and copy-selected buttons. A subclass calls setTarget()
 * and then showValues(). Each copy writes to the store for the entry window's book first, then
 * appends to the entry window's list and drops the copied values from the shown list.
 */
#include "ledger/ValueCopyWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "ledger/EntryWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ValueCopyWindow::ValueCopyWindow(AppContext& context, EntryWindow& entry, const QString& copyAllCaption,
                                 const QString& copySelectedCaption, QWidget* parent)
    : LookupCopyWindow(context, entry, parent), m_group(new QGroupBox(this)),
      m_values(new QListWidget(m_group))
{
    m_values->setObjectName(QStringLiteral("values"));
    m_values->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->setContentsMargins(4, 2, 4, 4);
    groupLayout->addWidget(m_values);

    auto* buttons = new QWidget(this);
    auto* copyAll = new QPushButton(copyAllCaption, buttons);
    copyAll->setObjectName(QStringLiteral("copyAllButton"));
    auto* copySelected = new QPushButton(copySelectedCaption, buttons);
    copySelected->setObjectName(QStringLiteral("copySelectedButton"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch();
    buttonLayout->addWidget(copyAll);
    buttonLayout->addWidget(copySelected);
    // With autoDefault off, Enter in the dialog does not press a copy button.
    for (QPushButton* button : {copyAll, copySelected})
        button->setAutoDefault(false);

    m_layout->addWidget(m_group, 1);
    m_layout->addWidget(buttons);
    resize(260, 340);

    connect(copyAll, &QPushButton::clicked, this, &ValueCopyWindow::copyAll);
    connect(copySelected, &QPushButton::clicked, this, &ValueCopyWindow::copySelected);
    connect(m_values, &QListWidget::itemDoubleClicked, this, &ValueCopyWindow::copySelected);
}

void ValueCopyWindow::setTarget(int list, const QString& key)
{
    m_list = list;
    m_key = key;
}

void ValueCopyWindow::showValues(const QStringList& values)
{
    m_values->clear();
    // missingFrom filters out values the entry window's list already holds.
    m_values->addItems(missingFrom(values, m_entry.listValues(m_list)));
}

void ValueCopyWindow::copySelected()
{
    const QList<QListWidgetItem*> selected = m_values->selectedItems();
    // The list allows a single selection, so only the first selected item is used.
    if (selected.isEmpty())
        return;
    const QString value = selected.constFirst()->text();
    if (!m_lists.add(m_key, value, m_entry.listBookId())) {
        showDatabaseError();
        return;
    }
    // The item is deleted from the widget only after the store accepts the value, so a refused
    // value stays available to retry.
    delete selected.constFirst();
    m_values->clearSelection();
    m_entry.appendListValues(m_list, {value});
}

void ValueCopyWindow::copyAll()
{
    if (m_values->count() == 0)
        return;
    // The confirmation names the list through the group's title.
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要拷贝全部") + m_group->title() +
                                       QStringLiteral("吗？"),
                                   Prompt::Icon::Warning))
        return;
    const QStringList values = listed(m_values);
    // All values go through one addValues call. On failure nothing is appended and the shown list
    // stays as it was.
    if (!m_copies.addValues(m_key, values, m_entry.listBookId())) {
        showDatabaseError();
        return;
    }
    m_entry.appendListValues(m_list, values);
    m_values->clear();
}
