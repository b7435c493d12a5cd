#include "ledger/query/QueryPopupList.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

QueryPopupList::QueryPopupList(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("queryPopup"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setCursor(Qt::SizeAllCursor);
    m_list->setObjectName(QStringLiteral("queryPopupValues"));
    m_list->setCursor(Qt::ArrowCursor);
    // The margin around the list is where it is dragged.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_list);
    resize(220, 260);
    // Asked of the focus window rather than of isActiveWindow(): a tool window counts as active
    // while its parent is, and the query window is one of the windows that must close the list.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (isVisible() && focused != windowHandle())
            hide();
    });
    // Enter on the current value picks it too; a value already in the field is not added again.
    for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated})
        connect(m_list, signal, this, [this](QListWidgetItem* item) { emit picked(item->text()); });
}

void QueryPopupList::showValues(const QStringList& values, const QRect& row)
{
    m_list->clear();
    m_list->addItems(values);
    move(row.right() + 20 - width() + 1, row.bottom() + 1);
    show();
    raise();
    activateWindow();
}

QStringList QueryPopupList::values() const
{
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown.append(m_list->item(i)->text());
    return shown;
}

void QueryPopupList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_dragging = true;
    m_grab = event->globalPosition().toPoint() - pos();
}

void QueryPopupList::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QFrame::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - m_grab);
}

void QueryPopupList::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}
