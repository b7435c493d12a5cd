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

    connect(m_list, &QComboBox::activated, this, [this](int index) { emit chosen(m_list->itemText(index)); });
    connect(m_edit, &QToolButton::clicked, this, &BookSelector::editRequested);
}

void BookSelector::setNames(const QStringList& names)
{
    m_list->clear();
    m_list->addItems(names);
    m_list->setCurrentIndex(-1);
}

QStringList BookSelector::names() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names.append(m_list->itemText(i));
    return names;
}

void BookSelector::selectName(const QString& name)
{
    m_list->setCurrentIndex(m_list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void BookSelector::clearSelection()
{
    m_list->setCurrentIndex(-1);
}

QString BookSelector::currentName() const
{
    return m_list->currentIndex() >= 0 ? m_list->currentText() : QString();
}

int BookSelector::currentIndex() const
{
    return m_list->currentIndex();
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
