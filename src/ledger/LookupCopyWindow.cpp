/*
 * Shared part of the windows that copy from another book. It builds the source-book selector as
 * the first row of a vertical layout. It also gives subclasses the chosen source, list comparisons
 * and database error reporting.
 */
#include "ledger/LookupCopyWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "ledger/EntryWindow.h"

#include <QListWidget>
#include <QVBoxLayout>

LookupCopyWindow::LookupCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent)
    : QDialog(parent), m_context(context), m_entry(entry), m_lists(context.db), m_copies(context.db),
      m_source(new NoWheelComboBox(this)), m_layout(new QVBoxLayout(this))
{
    m_source->setObjectName(QStringLiteral("sourceBook"));
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_source);
}

void LookupCopyWindow::refillSources()
{
    m_source->clear();
    for (const BookName& book : m_entry.books()) {
        // Skips the book the entry window enters into, so a list is never offered as its own
        // source. Each entry carries the book id as its data.
        if (book.id != m_entry.listBookId())
            m_source->addItem(book.name, book.id);
    }
    // With index -1 nothing is chosen, so sourceBookId returns 0 and sourceBookName returns empty
    // until the user picks a book.
    m_source->setCurrentIndex(-1);
}

int LookupCopyWindow::sourceBookId() const
{
    return m_source->currentIndex() >= 0 ? m_source->currentData().toInt() : 0;
}

QString LookupCopyWindow::sourceBookName() const
{
    return m_source->currentIndex() >= 0 ? m_source->currentText() : QString();
}

QStringList LookupCopyWindow::missingFrom(const QStringList& values, const QStringList& held)
{
    QStringList missing;
    for (const QString& value : values) {
        // For example, "Cash" is not missing when held has "cash". Duplicates in values that held
        // lacks are all kept.
        if (!held.contains(value, Qt::CaseInsensitive))
            missing.append(value);
    }
    return missing;
}

QStringList LookupCopyWindow::listed(const QListWidget* list)
{
    QStringList values;
    for (int row = 0; row < list->count(); ++row)
        values.append(list->item(row)->text());
    return values;
}

void LookupCopyWindow::showDatabaseError()
{
    m_context.prompt.error(m_context.db.lastError());
}
