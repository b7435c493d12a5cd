#include "common/PreviewKeys.h"

#include <QKeySequence>
#include <QPrintPreviewWidget>
#include <QShortcut>

void PreviewKeys::install(QPrintPreviewWidget* view, QWidget* scope)
{
    const auto add = [view, scope](const QKeySequence& key, auto action) {
        auto* shortcut = new QShortcut(key, scope);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, view, action);
    };
    // "+" needs Shift on most keyboards; Ctrl+= is the same key without it.
    add(QKeySequence(Qt::CTRL | Qt::Key_Plus), [view] { view->zoomIn(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Equal), [view] { view->zoomIn(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Minus), [view] { view->zoomOut(); });
    // The view refuses a page number outside the document, so the first and last pages stay put.
    add(QKeySequence(Qt::Key_PageUp), [view] { view->setCurrentPage(view->currentPage() - 1); });
    add(QKeySequence(Qt::Key_PageDown), [view] { view->setCurrentPage(view->currentPage() + 1); });
}
