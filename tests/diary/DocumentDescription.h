/*
 * Turns a QTextDocument into one text line per paragraph or table cell, so tests can compare
 * documents with plain string equality. text() walks the root frame, and frame() recurses through
 * nested frames and tables. block() lists paragraph properties and then the runs that fragment()
 * and characterProperties() describe.
 */
#pragma once

#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <cmath>

// Writes down what a reader of the document sees, one line a paragraph, so tests compare documents
// as text. `resolved` spells out font and size even where the document leaves them to its default.
class DocumentDescription
{
public:
    explicit DocumentDescription(const QTextDocument& document, bool resolved = false)
        : m_document(document), m_resolved(resolved)
    {
    }

    QString text() const
    {
        QStringList lines;
        frame(m_document.rootFrame(), lines);
        return lines.join(QLatin1Char('\n'));
    }

private:
    // Rounds to one decimal place: 12.34 prints as 12.3 and 3.0 as 3, since QString::number drops
    // a zero fraction.
    static QString number(double value) { return QString::number(std::round(value * 10) / 10); }

    void frame(const QTextFrame* f, QStringList& lines) const
    {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
                // A table gives a header line, with its border width unless resolved. It then
                // gives one line per cell in row-major order, with the cell's paragraphs joined by
                // " / ".
                lines << QStringLiteral("table %1x%2").arg(table->rows()).arg(table->columns()) +
                             (m_resolved ? QString()
                                         : QStringLiteral(" border=%1").arg(table->format().border()));
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        QStringList cellLines;
                        for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                            cellLines << block(ci.currentBlock());
                        lines << QStringLiteral("cell %1,%2: %3")
                                     .arg(r)
                                     .arg(c)
                                     .arg(cellLines.join(QStringLiteral(" / ")));
                    }
                }
            } else if (it.currentFrame()) {
                // Other frames are flattened into the same line list.
                frame(it.currentFrame(), lines);
            } else {
                lines << block(it.currentBlock());
            }
        }
    }

    QString block(const QTextBlock& b) const
    {
        const QTextBlockFormat f = b.blockFormat();
        QStringList props;
        // Only the horizontal bits are kept. Centre is tested first, then right, then justify, and
        // left alignment adds nothing.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            props << QStringLiteral("center");
        else if (a & Qt::AlignRight)
            props << QStringLiteral("right");
        else if (a & Qt::AlignJustify)
            props << QStringLiteral("justify");
        // Left indentation adds the margin to the indent levels times the document's indent width,
        // e.g. margin 10 and two levels of 40 give left=90.
        const double left = f.leftMargin() + f.indent() * m_document.indentWidth();
        if (left != 0)
            props << QStringLiteral("left=") + number(left);
        if (f.rightMargin() != 0)
            props << QStringLiteral("right=") + number(f.rightMargin());
        // List paragraphs never report a first-line indent.
        if (f.textIndent() != 0 && !b.textList())
            props << QStringLiteral("first=") + number(f.textIndent());
        if (f.topMargin() != 0)
            props << QStringLiteral("before=") + number(f.topMargin());
        if (f.bottomMargin() != 0)
            props << QStringLiteral("after=") + number(f.bottomMargin());
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            props << QStringLiteral("line=%1%").arg(number(f.lineHeight()));
        else if (f.lineHeightType() == QTextBlockFormat::FixedHeight)
            props << QStringLiteral("line=exactly ") + number(f.lineHeight());
        else if (f.lineHeightType() == QTextBlockFormat::MinimumHeight)
            props << QStringLiteral("line=at least ") + number(f.lineHeight());
        // The list entry gives the style, the list's indent level and the 1-based item number,
        // since itemNumber counts from 0.
        if (const QTextList* list = b.textList())
            props << QStringLiteral("list=%1/%2/%3")
                         .arg(listStyle(list->format().style()))
                         .arg(list->format().indent())
                         .arg(list->itemNumber(b) + 1);
        QStringList runs;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            runs << fragment(it.fragment());
        // A block of length 1 holds only its paragraph separator, so an empty paragraph reports
        // the block's character format as a mark when that format has any properties.
        if (b.length() == 1) {
            const QStringList mark = characterProperties(b.charFormat());
            if (!mark.isEmpty())
                runs << QStringLiteral("{mark|%1}").arg(mark.join(QLatin1Char(' ')));
        }
        return QStringLiteral("[%1] %2").arg(props.join(QLatin1Char(' ')), runs.join(QString()));
    }

    static QString listStyle(QTextListFormat::Style style)
    {
        switch (style) {
        case QTextListFormat::ListDisc:
            return QStringLiteral("disc");
        case QTextListFormat::ListCircle:
            return QStringLiteral("circle");
        case QTextListFormat::ListSquare:
            return QStringLiteral("square");
        case QTextListFormat::ListDecimal:
            return QStringLiteral("decimal");
        case QTextListFormat::ListLowerAlpha:
            return QStringLiteral("lower-alpha");
        case QTextListFormat::ListUpperAlpha:
            return QStringLiteral("upper-alpha");
        case QTextListFormat::ListLowerRoman:
            return QStringLiteral("lower-roman");
        case QTextListFormat::ListUpperRoman:
            return QStringLiteral("upper-roman");
        default:
            return QStringLiteral("other");
        }
    }

    QString fragment(const QTextFragment& fragment) const
    {
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            // The picture is fetched from the document's resources by the format's name and may be
            // stored as a pixmap or an image.
            const QVariant data = m_document.resource(QTextDocument::ImageResource, QUrl(image.name()));
            QImage picture =
                data.typeId() == QMetaType::QPixmap ? data.value<QPixmap>().toImage() : data.value<QImage>();
            // Converting to one pixel format makes equal pictures hash alike however they were
            // stored. The first eight hex digits of the MD5 identify the pixels, while "shown" is
            // the format's width and height.
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            const QByteArray pixels(reinterpret_cast<const char*>(picture.constBits()),
                                    picture.sizeInBytes());
            return QStringLiteral("{picture %1x%2 shown %3x%4 %5}")
                .arg(picture.width())
                .arg(picture.height())
                .arg(number(image.width()), number(image.height()))
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex().left(8)));
        }
        const QStringList props = characterProperties(f);
        QString text = fragment.text();
        // Line breaks and tabs become visible markers, so each paragraph stays on one line.
        text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
        text.replace(QLatin1Char('\t'), QStringLiteral("<tab>"));
        return props.isEmpty() ? QStringLiteral("{%1}").arg(text)
                               : QStringLiteral("{%1|%2}").arg(text, props.join(QLatin1Char(' ')));
    }

    QStringList characterProperties(const QTextCharFormat& f) const
    {
        // The font is resolved against the document's default, so bold or italic left unset reads
        // as the default's.
        const QFont font = f.font().resolve(m_document.defaultFont());
        QStringList props;
        // Unless resolved, family appears only where the format sets it, and size only where it
        // sets one other than 12, so 12 pt counts as the default.
        if (m_resolved || f.hasProperty(QTextFormat::FontFamilies))
            props << QStringLiteral("font=") + font.family();
        if (m_resolved || (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() != 12))
            props << QStringLiteral("pt=") + number(font.pointSizeF());
        if (font.bold())
            props << QStringLiteral("b");
        if (font.italic())
            props << QStringLiteral("i");
        if (font.underline())
            props << QStringLiteral("u");
        if (font.strikeOut())
            props << QStringLiteral("s");
        // Colours appear only when a brush is set, written as #rrggbb names.
        if (f.foreground().style() != Qt::NoBrush)
            props << QStringLiteral("color=") + f.foreground().color().name();
        if (f.background().style() != Qt::NoBrush)
            props << QStringLiteral("back=") + f.background().color().name();
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            props << QStringLiteral("super");
        if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            props << QStringLiteral("sub");
        if (f.isAnchor())
            props << QStringLiteral("link=") + f.anchorHref();
        return props;
    }

    // Held by reference, so the description must not outlive the document.
    const QTextDocument& m_document;
    bool m_resolved;
};
