/*
 * Reads a picture, checks the requested size against it and writes a smoothly scaled PNG; exit
 * status 2 means wrong arguments, 1 an unreadable picture, a bad size or a failed write.
 */
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

// Writes the program icon at one size for the desktop's icon theme: iconsizes SOURCE SIZE TARGET.
int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE SIZE TARGET\n", argv[0]);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "cannot read the picture %s\n", argv[1]);
        return 1;
    }
    const int size = std::atoi(argv[2]);
    // atoi gives 0 for text that is not a number, which the lower bound rejects; the upper bounds
    // allow only shrinking.
    if (size < 1 || size > source.width() || size > source.height()) {
        std::fprintf(stderr, "size %s is not between 1 and the picture's own size\n", argv[2]);
        return 1;
    }
    // KeepAspectRatio fits the picture inside size by size, so 512×256 at 128 gives 128×64.
    const QImage scaled = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
