/*
 * A LookupCopyWindow that adds a copy button and a note listing the copied lists beneath the base
 * layout. Each opening refills the source books before showing modally; copy() asks for
 * confirmation, copies the chosen book's lists into the entry window's current book and reloads
 * that window's lists.
 */
#include "ledger/BookCopyWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "ledger/EntryWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BookCopyWindow::BookCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent)
    : LookupCopyWindow(context, entry, parent)
{
    setObjectName(QStringLiteral("bookCopyWindow"));
    setWindowTitle(QStringLiteral("拷贝其他帐套的..."));
    auto* button = new QPushButton(QStringLiteral("拷贝"), this);
    button->setObjectName(QStringLiteral("copyButton"));
    button->setAutoDefault(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(button);
    m_layout->addLayout(buttonRow);
    m_layout->addStretch();
    auto* note = new QLabel(QStringLiteral("[人员][收支方式][类别][项目][备注]"), this);
    note->setObjectName(QStringLiteral("note"));
    m_layout->addWidget(note);
    // The width is fixed at 260 and the height taken from sizeHint(), so this must follow the last
    // widget added.
    setFixedSize(260, sizeHint().height());

    connect(button, &QPushButton::clicked, this, &BookCopyWindow::copy);
}

void BookCopyWindow::copyInto()
{
    // Refilled on every opening, so books added since the last time appear.
    refillSources();
    exec();
}

void BookCopyWindow::copy()
{
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要拷贝帐套 [") + sourceBookName() +
                                       QStringLiteral("] 的全部字段内容吗？"),
                                   Prompt::Icon::Warning))
        return;
    // On failure the entry window's lists are not reloaded and no success message appears.
    if (!m_copies.copyBook(sourceBookId(), m_entry.listBookId())) {
        showDatabaseError();
        return;
    }
    m_entry.reloadLists();
    m_context.prompt.info(QStringLiteral("拷贝成功"));
}
