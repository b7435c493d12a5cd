/*
 * Builds the find bar as one row holding a label, the text field, the next button and the close
 * button. Enter in the field and the next button both go through requestNext. The close button and
 * Escape both hide the bar before emitting closed, so listeners see it already hidden.
 */
#include "data/grid/GridFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

GridFindBar::GridFindBar(QWidget* parent) : QFrame(parent), m_text(new QLineEdit(this))
{
    setObjectName(QStringLiteral("gridFindBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("gridFindText"));
    m_text->setMinimumWidth(160);
    auto* next = new QPushButton(QStringLiteral("查找下一个"), this);
    next->setObjectName(QStringLiteral("gridFindNext"));
    next->setAutoDefault(false);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("gridFindClose"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("关闭"));
    close->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 3, 3);
    layout->addWidget(new QLabel(QStringLiteral("查找："), this));
    layout->addWidget(m_text);
    layout->addWidget(next);
    layout->addWidget(close);

    connect(m_text, &QLineEdit::returnPressed, this, &GridFindBar::requestNext);
    connect(next, &QPushButton::clicked, this, &GridFindBar::requestNext);
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
}

QString GridFindBar::text() const
{
    return m_text->text();
}

void GridFindBar::open()
{
    show();
    raise();
    // Selecting the old text lets new typing replace it, while pressing Enter at once repeats the
    // last search.
    m_text->selectAll();
    m_text->setFocus(Qt::ShortcutFocusReason);
}

void GridFindBar::requestNext()
{
    // An empty text emits nothing, so listeners never receive an empty search.
    if (!m_text->text().isEmpty())
        emit findNextRequested(m_text->text());
}

void GridFindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        emit closed();
        return;
    }
    // Every other key keeps the frame's normal handling.
    QFrame::keyPressEvent(event);
}
