/*
 * Builds the shared "转移" dialog: a read-only row for the value being moved, a target combo box
 * filled from the entry window's categories, and one button. showFor fills the dialog and runs it
 * modally. The button runs transfer, which asks first and then calls the subclass's move. Only if
 * move succeeds does it call updateEntry and close, so the entry window never shows a move the
 * database refused.
 */
#include "ledger/ListTransferWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "ledger/EntryWindow.h"
#include "ledger/LookupListInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ListTransferWindow::ListTransferWindow(AppContext& context, EntryWindow& entry, const QString& caption,
                                       QWidget* parent)
    : QDialog(parent), m_context(context), m_entry(entry), m_copies(context.db), m_value(new QLineEdit(this)),
      m_rows(new QGridLayout(this)), m_target(new NoWheelComboBox(this))
{
    setWindowTitle(QStringLiteral("转移"));
    m_value->setObjectName(QStringLiteral("transferValue"));
    m_value->setReadOnly(true);
    m_target->setObjectName(QStringLiteral("target"));
    auto* button = new QPushButton(QStringLiteral("转移"), this);
    button->setObjectName(QStringLiteral("transferButton"));
    button->setAutoDefault(false);

    m_rows->setContentsMargins(10, 10, 10, 10);
    m_rows->setHorizontalSpacing(6);
    m_rows->setVerticalSpacing(8);
    m_rows->addWidget(new QLabel(caption, this), 0, 0);
    m_rows->addWidget(m_value, 0, 1);
    m_rows->addWidget(new QLabel(QStringLiteral("转移到"), this), 1, 0);
    m_rows->addWidget(m_target, 1, 1);
    m_rows->addWidget(button, 2, 1, Qt::AlignRight);
    m_rows->setColumnMinimumWidth(1, 150);

    connect(button, &QPushButton::clicked, this, &ListTransferWindow::transfer);
}

void ListTransferWindow::showFor(const QString& value, const QString& category)
{
    m_value->setText(value);
    m_target->clear();
    m_target->addItems(m_entry.listValues(LookupListInfo::Categories));
    // findText gives -1 when category is not among the values. No target is then selected, and
    // currentText is empty.
    m_target->setCurrentIndex(m_target->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive));
    exec();
}

void ListTransferWindow::transfer()
{
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要进行转移吗？"), Prompt::Icon::Warning))
        return;
    const QString target = m_target->currentText();
    // On failure the window stays open and shows the database's last error, and the entry window
    // is left as it was.
    if (!move(target)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    updateEntry(target);
    accept();
}
