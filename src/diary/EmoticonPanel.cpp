/*
 * Builds a fixed-width panel from the PNG files of one folder and emits a chosen picture when its
 * item is clicked. Files are taken in name order, and only the first 200 are read. A file is shown
 * only if its size is within the limit and it decodes. Every other file is named in a wrapped
 * label above the list. Each item keeps the full image in its user data, so picked carries that
 * image rather than the 24-pixel icon.
 */
#include "diary/EmoticonPanel.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// More than a panel of faces would hold; a folder filled with other files is not read to its end.
constexpr int maximumPictures = 200;
// A file with either side above this is never decoded and counts as unreadable. A size the reader
// cannot tell comes back as -1 and passes, so that file is read in full.
constexpr int maximumSide = 128;

} // namespace

EmoticonPanel::EmoticonPanel(const QString& folder, QWidget* parent)
    : QWidget(parent), m_list(new QListWidget(this)), m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("emoticonPanel"));
    m_list->setObjectName(QStringLiteral("emoticonList"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(24, 24));
    m_list->setGridSize(QSize(32, 32));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_problem->setObjectName(QStringLiteral("emoticonProblem"));
    m_problem->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_problem);
    layout->addWidget(m_list, 1);
    setFixedWidth(150);

    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name).mid(0, maximumPictures);
    QStringList unreadable;
    for (const QString& name : names) {
        QImageReader reader(dir.filePath(name));
        const QSize size = reader.size();
        QImage picture;
        if (size.width() <= maximumSide && size.height() <= maximumSide)
            picture = reader.read();
        if (picture.isNull()) {
            unreadable << name;
            continue;
        }
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(picture)), QString(), m_list);
        item->setData(Qt::UserRole, picture);
        item->setToolTip(QFileInfo(name).completeBaseName());
    }
    // This message appears only when the folder has no PNG at all. If every file fails, the next
    // branch lists them all instead.
    if (names.isEmpty())
        m_problem->setText(QStringLiteral("找不到表情图片：") + QDir::toNativeSeparators(dir.absolutePath()));
    else if (!unreadable.isEmpty())
        m_problem->setText(QStringLiteral("这些表情图片无法读取：") + unreadable.join(QStringLiteral("、")));
    // With nothing to report, the label is hidden and the list takes the whole height.
    m_problem->setVisible(!m_problem->text().isEmpty());
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick(m_list->row(item)); });
}

int EmoticonPanel::count() const
{
    return m_list->count();
}

void EmoticonPanel::pick(int row)
{
    // An out-of-range row gives a null item, so nothing is emitted.
    if (QListWidgetItem* item = m_list->item(row))
        emit picked(qvariant_cast<QImage>(item->data(Qt::UserRole)));
}
