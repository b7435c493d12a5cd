// Draws every picture of the program and writes it into the assets folder given as argument.

#include "Glyphs.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Font families and colours shared by several images below; accent outlines the navigation
// buttons, tints their glyphs and underlines the login heading.
const QString chineseFont = QStringLiteral("WenQuanYi Micro Hei");
const QString latinFont = QStringLiteral("DejaVu Sans");
const QColor accent(0x1f, 0x7a, 0x8c);
const QColor ink(0x2b, 0x3a, 0x48);

// The three background themes: clear sky, green hills, evening glow.
struct Theme
{
    // top and bottom are the two ends of the vertical gradient; motif carries its own alpha and is
    // drawn over it.
    QColor top;
    QColor bottom;
    QColor motif;
};
// Index order matters: drawMotif picks clouds, hills or glow by index 0, 1 or 2, and main saves
// theme i as lc(i+1).jpg and thumb(i+1).png.
const Theme themes[3] = {
    {QColor(0x5d, 0xa9, 0xe9), QColor(0xb9, 0xe0, 0xfb), QColor(255, 255, 255, 150)},
    {QColor(0x5f, 0xa8, 0x6b), QColor(0xc9, 0xe8, 0xb0), QColor(0x2f, 0x6e, 0x3e, 150)},
    {QColor(0xe8, 0x7a, 0x5d), QColor(0xf8, 0xcf, 0x8a), QColor(0x8a, 0x3b, 0x5c, 120)},
};

QImage newImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied ARGB filled with transparent, so anything left unpainted stays see-through in
    // the saved PNG.
    image.fill(Qt::transparent);
    return image;
}

bool save(const QImage& image, const QString& path, int quality = -1)
{
    // A null format makes QImage choose the format from the file suffix; quality -1 means the
    // writer's default.
    if (image.save(path, nullptr, quality))
        return true;
    // The error is reported and false returned instead of stopping, so main can go on and try the
    // remaining images.
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

void fillTheme(QPainter& p, const QRectF& rect, const Theme& theme)
{
    // The gradient runs from the rect's own top to its bottom, so it fits both the 33-pixel banner
    // and a 12-pixel swatch.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, theme.top);
    gradient.setColorAt(1, theme.bottom);
    p.fillRect(rect, gradient);
}

void drawClouds(QPainter& p, const QRectF& rect, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal h = rect.height();
    for (int i = 0; i < 14; ++i) {
        // Clouds step 131 pixels, shifted 0, 23 or 46 by i % 3: i = 0 sits at 260 and i = 1 at 260
        // + 131 + 23 = 414.
        const qreal x = rect.left() + 260 + i * 131 + (i % 3) * 23;
        // (i * 7) % 5 cycles 0, 2, 4, 1, 3, setting the cloud's height to between 0.45 h and 0.70
        // h; for i = 1 that is 0.575 h.
        const qreal y = rect.top() + h * (0.45 + 0.25 * ((i * 7) % 5) / 4.0);
        for (int puff = 0; puff < 4; ++puff)
            p.drawEllipse(QPointF(x + puff * h * 0.42, y - (puff % 2) * h * 0.18), h * 0.42, h * 0.28);
    }
}

void drawHills(QPainter& p, const QRectF& rect, const QColor& color)
{
    p.setPen(Qt::NoPen);
    for (int layer = 0; layer < 3; ++layer) {
        QColor c = color;
        // Layers get alpha 60, 105 and 150, replacing the motif's own alpha; later layers lie
        // lower and are painted over earlier ones.
        c.setAlpha(60 + layer * 45);
        QPainterPath hills;
        hills.moveTo(rect.bottomLeft());
        // x runs up to 8 past the right edge, so the last sample reaches the border before the
        // path drops to the bottom corner.
        for (qreal x = rect.left(); x <= rect.right() + 8; x += 8) {
            const qreal wave =
                qSin(x / (90.0 + layer * 35) + layer * 1.7) * 0.5 + qSin(x / 37.0 + layer) * 0.15;
            // Each layer's ridge is centred at 0.55, 0.68 or 0.81 of the height, and the wave
            // moves it by at most 0.65 × 0.3 of the height.
            hills.lineTo(x, rect.top() + rect.height() * (0.55 + layer * 0.13 - wave * 0.3));
        }
        hills.lineTo(rect.bottomRight());
        hills.closeSubpath();
        p.setBrush(c);
        p.drawPath(hills);
    }
}

void drawGlow(QPainter& p, const QRectF& rect, const QColor& color)
{
    // The glow is centred 420 pixels from the left, just below the bottom edge; on the 33-pixel
    // banner its radius is 52.8, so only its upper part shows.
    QRadialGradient sun(QPointF(rect.left() + 420, rect.bottom() + 4), rect.height() * 1.6);
    sun.setColorAt(0, QColor(255, 246, 200, 230));
    sun.setColorAt(0.35, QColor(255, 225, 150, 120));
    sun.setColorAt(1, QColor(255, 225, 150, 0));
    p.fillRect(rect, sun);
    QPen pen(color, 1.2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int line = 0; line < 3; ++line) {
        QPainterPath wave;
        // Three thin waves at 0.55, 0.71 and 0.87 of the height, swinging 2.2 pixels up and down,
        // each with a longer period than the one before.
        const qreal base = rect.top() + rect.height() * (0.55 + line * 0.16);
        wave.moveTo(rect.left(), base);
        for (qreal x = rect.left(); x <= rect.right(); x += 6)
            wave.lineTo(x, base + qSin(x / (28.0 + line * 9)) * 2.2);
        p.drawPath(wave);
    }
}

void drawMotif(QPainter& p, const QRectF& rect, int theme)
{
    // theme indexes themes, so it must be 0, 1 or 2.
    const QColor color = themes[theme].motif;
    if (theme == 0)
        drawClouds(p, rect, color);
    else if (theme == 1)
        drawHills(p, rect, color);
    else
        drawGlow(p, rect, color);
}

QImage background(int theme)
{
    // RGB32 has no alpha, which suits the JPEG it is saved as; fillTheme covers every pixel first.
    QImage image(1920, 33, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = image.rect();
    fillTheme(p, rect, themes[theme]);
    drawMotif(p, rect, theme);

    QFont title(latinFont, 15, QFont::Bold);
    // Setting the pixel size after the point size overrides it, so the title is 19 pixels tall.
    title.setPixelSize(19);
    QFont subtitle(chineseFont);
    subtitle.setPixelSize(12);
    const QColor shadow(0, 0, 0, 70);
    const QPointF at(14, 24);
    p.setFont(title);
    p.setPen(shadow);
    // The shadow is drawn first, one pixel down and right, and the white text goes on top of it;
    // the subtitle below repeats the same two steps.
    p.drawText(at + QPointF(1, 1), QStringLiteral("Fenwyx"));
    p.setPen(Qt::white);
    p.drawText(at, QStringLiteral("Fenwyx"));
    // Measured with the title font so that the subtitle starts 10 pixels after the title's end, on
    // a baseline 2 pixels higher.
    const qreal titleWidth = QFontMetricsF(title).horizontalAdvance(QStringLiteral("Fenwyx"));
    p.setFont(subtitle);
    const QPointF subAt(at.x() + titleWidth + 10, 22);
    p.setPen(shadow);
    p.drawText(subAt + QPointF(1, 1), QStringLiteral("日常收支 · 预算 · 报表"));
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(subAt, QStringLiteral("日常收支 · 预算 · 报表"));
    return image;
}

// Three frames side by side: normal, highlighted, pressed.
QImage strip(int frameWidth, int frameHeight,
             const std::function<void(QPainter&, const QRectF&, int)>& drawFrame)
{
    // Frame i is drawn at x = i × frameWidth, and drawFrame gets i as its look: 0 normal, 1
    // highlighted, 2 pressed.
    QImage image = newImage(frameWidth * 3, frameHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int frame = 0; frame < 3; ++frame)
        drawFrame(p, QRectF(frame * frameWidth, 0, frameWidth, frameHeight), frame);
    return image;
}

QImage thumbnail(int theme)
{
    // Gives a 48 x 16 image; each swatch is the frame inset 2 pixels on every side, so 12 x 12.
    return strip(16, 16, [theme](QPainter& p, const QRectF& frame, int look) {
        const QRectF swatch = frame.adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        // Only the highlighted and pressed looks get an orange backing behind the swatch, lighter
        // for 1 and darker for 2.
        if (look > 0) {
            p.setBrush(look == 1 ? QColor(0xf5, 0x9e, 0x0b) : QColor(0xb4, 0x6a, 0x05));
            p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
        QPainterPath clip;
        clip.addRoundedRect(swatch, 2, 2);
        // save and restore limit the rounded clip to the fill and motif, so the border drawn
        // afterwards is not cut off by it.
        p.save();
        p.setClipPath(clip);
        fillTheme(p, swatch, themes[theme]);
        drawMotif(p, swatch, theme);
        if (look == 2)
            p.fillRect(swatch, QColor(0, 0, 0, 50));
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(look == 0 ? QColor(0x7f, 0x8c, 0x99) : QColor(255, 255, 255, 220));
        p.drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    });
}

using GlyphFunction = void (*)(QPainter&, const QRectF&, const QColor&);

QImage navigation(const QString& text, GlyphFunction glyph)
{
    // Capturing by reference works because strip calls the lambda before returning; the result is
    // 276 x 24.
    return strip(92, 24, [&](QPainter& p, const QRectF& frame, int look) {
        const QRectF face = frame.adjusted(1.5, 1.5, -1.5, -1.5);
        if (look > 0) {
            QLinearGradient gradient(face.topLeft(), face.bottomLeft());
            gradient.setColorAt(0, look == 1 ? QColor(0xe3, 0xf4, 0xf7) : QColor(0xb5, 0xdc, 0xe4));
            gradient.setColorAt(1, look == 1 ? QColor(0xb8, 0xe2, 0xea) : QColor(0x8c, 0xc8, 0xd4));
            p.setBrush(gradient);
            p.setPen(QPen(accent, 1));
            p.drawRoundedRect(face, 4, 4);
        }
        // darker(110) darkens the accent slightly for the normal look, and darker(150) darkens it
        // more for the other two.
        const QColor color = look == 0 ? accent.darker(110) : accent.darker(150);
        // The glyph box is 16 x 16, 7 pixels inside the face and centred vertically: the face
        // spans 1.5 to 22.5, so its top is 12 − 8 = 4.
        glyph(p, QRectF(face.left() + 7, face.center().y() - 8, 16, 16), color);
        QFont font(chineseFont);
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(look == 0 ? ink : QColor(0x0e, 0x3b, 0x47));
        // Text starts 27 pixels into the face, leaving 4 pixels after the glyph, which ends at 7 +
        // 16 = 23.
        p.drawText(face.adjusted(27, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    });
}

QImage tabMarker()
{
    QImage image = newImage(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient centre (7, 7) sits up-left of the dot's centre (8, 8), placing the bright spot
    // toward the top-left.
    QRadialGradient dot(QPointF(7, 7), 6);
    dot.setColorAt(0, QColor(0xfd, 0xc8, 0x5a));
    dot.setColorAt(1, QColor(0xe8, 0x6a, 0x10));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(dot);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    return image;
}

void drawCoin(QPainter& p, const QPointF& centre, qreal radius, qreal alpha)
{
    // The light centre is moved up-left by a third of the radius; alpha from 0 to 1 scales the
    // opacity of every colour the coin uses.
    QRadialGradient gold(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    gold.setColorAt(0, QColor(0xff, 0xe7, 0x9a, int(255 * alpha)));
    gold.setColorAt(1, QColor(0xe0, 0x9b, 0x1a, int(255 * alpha)));
    // The rim width is radius / 12, for example 44 / 12 ≈ 3.7 pixels on the program icon.
    p.setPen(QPen(QColor(0xa8, 0x6b, 0x08, int(255 * alpha)), radius / 12));
    p.setBrush(gold);
    p.drawEllipse(centre, radius, radius);
    QFont font(latinFont);
    font.setBold(true);
    // Truncated to an int: radius 44 gives 52 pixels, 20 gives 24, 12 gives 14.
    font.setPixelSize(int(radius * 1.2));
    p.setFont(font);
    p.setPen(QColor(0x9a, 0x5b, 0x00, int(255 * alpha)));
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
               QStringLiteral("¥"));
}

QImage programIcon()
{
    QImage image = newImage(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 256, 256);
    face.setColorAt(0, QColor(0x2a, 0x9d, 0xb0));
    face.setColorAt(1, QColor(0x14, 0x56, 0x6a));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    // A 240-pixel rounded square with an 8-pixel margin and 48-pixel corners, painted with the
    // diagonal gradient.
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    // An open ledger with a coin on it.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(44, 70, 80, 120), 8, 8);
    p.drawRoundedRect(QRectF(132, 70, 80, 120), 8, 8);
    p.setPen(QPen(QColor(0x14, 0x56, 0x6a, 110), 6, Qt::SolidLine, Qt::RoundCap));
    // Four rules on each page, at y 96, 118, 140 and 162.
    for (int line = 0; line < 4; ++line) {
        p.drawLine(QPointF(60, 96 + line * 22), QPointF(108, 96 + line * 22));
        p.drawLine(QPointF(148, 96 + line * 22), QPointF(196, 96 + line * 22));
    }
    // The coin is centred near the right page's lower corner and overlaps it.
    drawCoin(p, QPointF(176, 176), 44, 1.0);
    return image;
}

QImage loginLeft()
{
    QImage image = newImage(264, 323);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 264, 323);
    face.setColorAt(0, QColor(0x23, 0x8f, 0xa4));
    face.setColorAt(1, QColor(0x12, 0x4a, 0x5e));
    p.fillRect(image.rect(), face);

    // Rising bars and a trend line: the household's accounts at a glance.
    p.setPen(Qt::NoPen);
    // Each bar stands on y = 290 and rises by its height; bar i starts at x 34 + 34i and is 22
    // wide.
    const qreal heights[] = {40, 62, 52, 84, 76, 106};
    for (int i = 0; i < 6; ++i) {
        // Bar opacity grows from 40 to 100 from left to right.
        p.setBrush(QColor(255, 255, 255, 40 + i * 12));
        p.drawRoundedRect(QRectF(34 + i * 34, 290 - heights[i], 22, heights[i]), 4, 4);
    }
    QPainterPath trend;
    for (int i = 0; i < 6; ++i) {
        // Each point lies at its bar's centre (34 + 11 = 45) and 18 pixels above the bar's top, so
        // the line follows the bars.
        const QPointF point(45 + i * 34, 272 - heights[i]);
        if (i == 0)
            trend.moveTo(point);
        else
            trend.lineTo(point);
    }
    p.setPen(QPen(QColor(0xfd, 0xd3, 0x6a), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trend);
    drawCoin(p, QPointF(222, 40), 20, 0.95);
    drawCoin(p, QPointF(240, 150), 12, 0.7);

    QFont title(latinFont);
    title.setBold(true);
    title.setPixelSize(34);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QPointF(28, 84), QStringLiteral("Fenwyx"));
    QFont subtitle(chineseFont);
    subtitle.setPixelSize(15);
    p.setFont(subtitle);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QPointF(30, 114), QStringLiteral("日常收支 家庭与小店记账"));
    p.setPen(QColor(255, 255, 255, 160));
    QFont small(latinFont);
    small.setPixelSize(11);
    p.setFont(small);
    p.drawText(QPointF(30, 136), QStringLiteral("v6.2"));
    return image;
}

QImage loginRight()
{
    QImage image = newImage(264, 323);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 323);
    face.setColorAt(0, QColor(0xf7, 0xfb, 0xfc));
    face.setColorAt(1, QColor(0xdf, 0xee, 0xf2));
    p.fillRect(image.rect(), face);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x23, 0x8f, 0xa4, 18));
    // Both circles extend past the image edge, so only arcs of them show in the corners.
    p.drawEllipse(QPointF(250, 300), 110, 110);
    p.drawEllipse(QPointF(20, 330), 60, 60);

    QFont heading(chineseFont);
    heading.setPixelSize(20);
    p.setFont(heading);
    p.setPen(ink);
    p.drawText(QPointF(26, 68), QStringLiteral("用户登录"));
    p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 82), QPointF(62, 82));
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object is created before any font or text drawing, which needs it.
    QGuiApplication app(argc, argv);
    // Exit status 2 means wrong usage; 1 means a folder or an image could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fenwyx_artwork ASSETS_FOLDER\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates the assets folder itself if it is missing.
    if (!assets.mkpath(QStringLiteral("bg")) || !assets.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot create the folders in %s\n", argv[1]);
        return 1;
    }
    const auto icon = [&](const QString& name) { return assets.filePath(QStringLiteral("icons/") + name); };

    // ok is combined with &= rather than returning at once, so every image is still tried after a
    // failure.
    bool ok = true;
    for (int theme = 0; theme < 3; ++theme) {
        // Backgrounds are JPEGs at quality 92 in bg; thumbnails are PNGs in icons.
        ok &= save(background(theme), assets.filePath(QStringLiteral("bg/lc%1.jpg").arg(theme + 1)), 92);
        ok &= save(thumbnail(theme), icon(QStringLiteral("thumb%1.png").arg(theme + 1)));
    }
    const struct
    {
        const char* file;
        const char* text;
        GlyphFunction glyph;
    } buttons[] = {
        {"nav_ledger.png", "日常收支", Glyphs::ledger},   {"nav_budget.png", "预算", Glyphs::budget},
        {"nav_charts.png", "图表", Glyphs::charts},       {"nav_reports.png", "报表", Glyphs::reports},
        {"nav_diary.png", "日记", Glyphs::diary},         {"nav_contacts.png", "通讯录", Glyphs::contacts},
        {"nav_reminders.png", "提醒", Glyphs::reminders}, {"nav_system.png", "系统", Glyphs::system},
    };
    // Each row's file name and label are UTF-8, converted before use; the label and glyph make up
    // the three-frame button strip.
    for (const auto& button : buttons)
        ok &= save(navigation(QString::fromUtf8(button.text), button.glyph),
                   icon(QString::fromUtf8(button.file)));
    ok &= save(tabMarker(), icon(QStringLiteral("tab_marker.png")));
    ok &= save(programIcon(), icon(QStringLiteral("fenwyx.png")));
    ok &= save(loginLeft(), icon(QStringLiteral("login_left.png")));
    ok &= save(loginRight(), icon(QStringLiteral("login_right.png")));
    // Exit status 1 if any save failed.
    return ok ? 0 : 1;
}
