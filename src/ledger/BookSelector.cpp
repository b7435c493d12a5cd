/*
 * Wraps a non-editable combo box whose entries carry book ids as item data, plus an edit button.
 * Every lookup and selection method goes through that item data, and index -1 stands for no
 * selection, which reads back as id 0 and an empty name. Picking an entry emits chosen with its
 * id, and the button only forwards to editRequested.
 */
#include "ledger/BookSelector.h"

#include "common/NoWheelComboBox.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

BookSelector::BookSelector(QWidget* parent)
    : QWidget(parent), m_list(new NoWheelComboBox(this)), m_edit(new QToolButton(this))
{
    m_list->setObjectName(QStringLiteral("bookSelector"));
    m_list->setEditable(false);
    m_list->setMinimumWidth(160);
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_edit->setObjectName(QStringLiteral("editBooksButton"));
    m_edit->setToolTip(QStringLiteral("编辑帐套"));
    m_edit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_edit->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_list);
    layout->addWidget(m_edit);

    // Uses activated rather than currentIndexChanged, so chosen fires only on a user pick,
    // including a re-pick of the selected entry, and never from setBooks or selectBook.
    connect(m_list, &QComboBox::activated, this,
            [this](int index) { emit chosen(m_list->itemData(index).toInt()); });
    connect(m_edit, &QToolButton::clicked, this, &BookSelector::editRequested);
}

void BookSelector::setBooks(const QList<BookName>& books)
{
    m_list->clear();
    for (const BookName& book : books)
        m_list->addItem(book.name, book.id);
    m_list->setCurrentIndex(-1);
}

QList<BookName> BookSelector::books() const
{
    QList<BookName> books;
    for (int i = 0; i < m_list->count(); ++i)
        books.append({m_list->itemData(i).toInt(), m_list->itemText(i)});
    return books;
}

bool BookSelector::contains(int bookId) const
{
    // An id of 0 or below never counts as present, whatever data an entry holds.
    return bookId > 0 && m_list->findData(bookId) >= 0;
}

void BookSelector::selectBook(int bookId)
{
    // findData gives -1 for an unknown id, so an absent book leaves nothing selected.
    m_list->setCurrentIndex(bookId > 0 ? m_list->findData(bookId) : -1);
}

void BookSelector::clearSelection()
{
    m_list->setCurrentIndex(-1);
}

int BookSelector::currentBookId() const
{
    return m_list->currentIndex() >= 0 ? m_list->currentData().toInt() : 0;
}

QString BookSelector::currentName() const
{
    return m_list->currentIndex() >= 0 ? m_list->currentText() : QString();
}

bool BookSelector::isEmpty() const
{
    return m_list->count() == 0;
}

void BookSelector::focusList()
{
    m_list->setFocus();
}

void BookSelector::setEditButtonEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
}
