/*
 * Extends QTextEdit with links and pasted pictures. A LinkHighlighter attached to the document
 * marks web addresses. addressAt maps a viewport point to the address under it, and the mouse
 * handlers use it to switch the pointer shape and to open an address on a plain left click. Image
 * mime data is stored as a document resource under a fresh numbered name and inserted at the
 * caret; any other data takes the QTextEdit path.
 */
#include "diary/DiaryEditor.h"

#include "diary/LinkHighlighter.h"

#include <QDesktopServices>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

DiaryEditor::DiaryEditor(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    new LinkHighlighter(document());
}

QString DiaryEditor::addressAt(const QPoint& point) const
{
    const QTextCursor cursor = cursorForPosition(point);
    // The caret lands between characters: the address must cover the character clicked on.
    const QRect caret = cursorRect(cursor);
    // Example: a click left of the caret rectangle at position 5 hits the character before the
    // caret, so position 4 is looked up.
    const int position = cursor.positionInBlock() - (point.x() < caret.x() ? 1 : 0);
    return LinkHighlighter::addressAt(cursor.block().text(), position);
}

bool DiaryEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void DiaryEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasImage()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const QImage image = qvariant_cast<QImage>(source->imageData());
    if (image.isNull())
        return;
    // Each picture is a resource of the document under a name of its own.
    QUrl name;
    // m_images only grows, and the loop also skips any name that already holds an image resource
    // in the document, so an existing picture is never replaced.
    do {
        name = QUrl(QStringLiteral("diary-picture-%1").arg(++m_images));
    } while (document()->resource(QTextDocument::ImageResource, name).isValid());
    document()->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    // The image's pixel size is set explicitly so the picture shows at its natural size.
    format.setWidth(image.width());
    format.setHeight(image.height());
    textCursor().insertImage(format);
    ensureCursorVisible();
}

void DiaryEditor::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    viewport()->setCursor(addressAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor
                                                                           : Qt::PointingHandCursor);
}

void DiaryEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    // A release that ends a drag selection opens nothing, and neither does a right or middle
    // click.
    if (event->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    const QString address = addressAt(event->position().toPoint());
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(address));
}
