/*
 * Drives the staging window: records that ImportFileWindow reads arrive through stage(), which
 * asks ImportStore which of them a book already holds and appends them with those marks to
 * StagedRecords, the model the grid shows. The user deletes chosen rows or all marked duplicates,
 * and each change refreshes the notice line and whether 删除重复 can be pressed. save() confirms,
 * gathers the list values the books lack, lets the user add them, then stores everything through
 * ImportStore in one call. The books written to are remembered until the window closes, when
 * closed() hands them on, and open() clears the staged rows whenever the window is newly shown.
 */
#include "ledger/import/ImportWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/grid/DataGrid.h"
#include "ledger/BookPage.h"
#include "ledger/import/ImportFileWindow.h"
#include "ledger/store/LookupListStore.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The most values of one list the question names; the rest are counted.
constexpr int namedValues = 10;

// Names a lookup key for the question in askListValues: the three fixed lists get their captions,
// and any other key is an item list under that category, so the key itself is shown.
QString listCaption(const QString& key)
{
    if (key == LookupListStore::peopleKey())
        return QStringLiteral("人员");
    if (key == LookupListStore::methodsKey())
        return QStringLiteral("收支方式");
    if (key == LookupListStore::categoriesKey())
        return QStringLiteral("类别");
    return QStringLiteral("项目（%1）").arg(key);
}

} // namespace

ImportWindow::ImportWindow(AppContext& context, std::function<QList<BookName>()> books,
                           std::function<int()> selectedBookId, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context), m_books(std::move(books)),
      m_selectedBookId(std::move(selectedBookId)), m_directory(context.db), m_store(context.db),
      m_notice(new QLabel(this)), m_import(new QPushButton(QStringLiteral("导入"), this)),
      m_save(new QPushButton(QStringLiteral("保存"), this)),
      m_delete(new QPushButton(QStringLiteral("删除"), this)),
      m_removeDuplicates(new QPushButton(QStringLiteral("删除重复"), this)),
      m_grid(new DataGrid(context.prompt, this)), m_fileWindow(new ImportFileWindow(context, this))
{
    setObjectName(QStringLiteral("importWindow"));
    setWindowTitle(QStringLiteral("导入EXCEL数据"));
    resize(1000, 560);
    m_notice->setObjectName(QStringLiteral("importNotice"));
    m_notice->setWordWrap(true);
    m_import->setObjectName(QStringLiteral("importButton"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_removeDuplicates->setObjectName(QStringLiteral("removeDuplicatesButton"));

    m_grid->setObjectName(QStringLiteral("stagingGrid"));
    m_grid->setColumns(BookPage::gridColumns());
    m_grid->setFooter(BookPage::gridFooter());
    m_grid->setRowModel(m_staged.model());
    // The row is the grid's row index, which matches the index into m_staged.records() because the
    // grid shows m_staged.model(). A duplicate row takes duplicateColor in every cell; otherwise
    // the jine, szflag and zongjia cells of a row whose szflag is "-" are red, and every other
    // cell gets an empty QColor.
    m_grid->setCellColor([this](int row, const QString& field) {
        if (m_staged.isDuplicate(row))
            return duplicateColor();
        const bool marked = field == QLatin1String("jine") || field == QLatin1String("szflag") ||
                            field == QLatin1String("zongjia");
        return marked && m_staged.records().at(std::size_t(row)).szflag == QLatin1String("-")
                   ? QColor(Qt::red)
                   : QColor();
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_notice, 1);
    for (QPushButton* button : {m_import, m_save, m_delete, m_removeDuplicates})
        bar->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    connect(m_import, &QPushButton::clicked, this, &ImportWindow::importFile);
    connect(m_save, &QPushButton::clicked, this, &ImportWindow::save);
    connect(m_delete, &QPushButton::clicked, this, &ImportWindow::deleteSelected);
    // The button and the grid's own delete request share one path, with the same hint and
    // confirmation.
    connect(m_grid, &DataGrid::deleteRequested, this, &ImportWindow::deleteSelected);
    connect(m_removeDuplicates, &QPushButton::clicked, this, &ImportWindow::removeDuplicates);
    // Each finished read appends through stage(), so several files can be staged one after another
    // before a save.
    connect(m_fileWindow, &ImportFileWindow::recordsRead, this, &ImportWindow::stage);
    // With nothing staged yet, the plain notice shows and 删除重复 starts disabled.
    updateNotice();
}

ImportWindow::~ImportWindow()
{
    // The grid and its footer stop reading the rows before they go.
    m_grid->setRowModel(nullptr);
}

void ImportWindow::open()
{
    // Shown already: the rows under review stay.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // Only a fresh show clears the rows, because a call while visible has returned above. The book
    // lookup for the zhangtao column is rebuilt from the directory each time, so books added since
    // the last open are listed.
    m_staged.clear();
    updateNotice();
    QVariantList ids;
    QStringList names;
    for (const BookName& book : m_directory.books()) {
        ids.append(book.id);
        names.append(book.name);
    }
    m_grid->setLookup(QStringLiteral("zhangtao"), ids, names);
    if (parentWidget()) {
        // Centred on the main window, and wholly on its screen.
        const QRect screen = parentWidget()->screen()->availableGeometry();
        QRect placed = rect();
        placed.moveCenter(parentWidget()->window()->geometry().center());
        // std::max keeps the upper bound at least screen.left(), since std::clamp needs lo <= hi.
        // A window wider than the screen is therefore pinned to its left edge. Example: a screen
        // spanning x 0..1919 and a width of 1000 keep the left edge within 0..919.
        placed.moveLeft(
            std::clamp(placed.left(), screen.left(), std::max(screen.left(), screen.right() - width())));
        placed.moveTop(
            std::clamp(placed.top(), screen.top(), std::max(screen.top(), screen.bottom() - height())));
        move(placed.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void ImportWindow::closeEvent(QCloseEvent* event)
{
    // The set is copied out and cleared before the emit, so each book is reported once and a
    // reopened window starts with none.
    const QList<int> saved(m_savedBooks.cbegin(), m_savedBooks.cend());
    m_savedBooks.clear();
    event->accept();
    emit closed(saved);
}

void ImportWindow::importFile()
{
    // Both callbacks run at click time, so the file window gets the current book list and
    // selection.
    m_fileWindow->choose(m_books(), m_selectedBookId());
}

void ImportWindow::stage(const std::vector<Record>& records)
{
    // A read that fails has told the user; the rows then stay unmarked.
    const std::optional<std::vector<bool>> marks = m_store.duplicates(records);
    // value_or supplies one false per record, so the marks always match the records in number.
    m_staged.append(records, marks.value_or(std::vector<bool>(records.size(), false)));
    updateNotice();
}

void ImportWindow::updateNotice()
{
    const int duplicates = m_staged.duplicateCount();
    m_notice->setText(
        duplicates == 0
            ? notice()
            : notice() + QStringLiteral("其中 %1 条与帐套中已有的记录相同（紫色显示）。").arg(duplicates));
    // The button is usable only while at least one staged row is marked.
    m_removeDuplicates->setEnabled(duplicates > 0);
}

void ImportWindow::deleteSelected()
{
    // With nothing staged there is neither a hint nor a question.
    if (m_staged.count() == 0)
        return;
    const int selected = m_grid->selectedRowCount();
    if (selected == 0) {
        m_context.prompt.info(
            QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"));
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("你选择了 %1 条数据，真要删除吗？").arg(selected),
                                   Prompt::Icon::Warning))
        return;
    // Rows are removed last first, so each removal leaves the indices still to be removed
    // unchanged.
    m_staged.remove(m_grid->selectedRowsLastFirst());
    updateNotice();
}

void ImportWindow::removeDuplicates()
{
    const int duplicates = m_staged.duplicateCount();
    if (duplicates == 0)
        return;
    if (!m_context.prompt.askYesNo(
            QStringLiteral("要删除这 %1 条与帐套中已有记录相同的数据吗？").arg(duplicates),
            Prompt::Icon::Warning))
        return;
    m_staged.removeDuplicates();
    updateNotice();
}

bool ImportWindow::askListValues(const QList<ListValue>& missing, QList<ListValue>* added)
{
    // Nothing missing means nothing to ask: the save goes on and added stays untouched.
    if (missing.isEmpty())
        return true;
    // One line per book and list, in the order the values first appear.
    QList<QPair<int, QString>> lists;
    for (const ListValue& v : missing) {
        if (!lists.contains(qMakePair(v.bookId, v.key)))
            lists.append(qMakePair(v.bookId, v.key));
    }
    QStringList lines;
    for (const auto& [bookId, key] : lists) {
        QStringList values;
        for (const ListValue& v : missing) {
            if (v.bookId == bookId && v.key == key)
                values.append(v.value);
        }
        // Example: 12 values of one list show the first 10 joined by 、 followed by " 等 12 个",
        // which is the full count.
        QString shown = values.mid(0, namedValues).join(QStringLiteral("、"));
        if (values.size() > namedValues)
            shown += QStringLiteral(" 等 %1 个").arg(values.size());
        lines.append(QStringLiteral("%1 %2：%3").arg(m_directory.bookName(bookId), listCaption(key), shown));
    }
    const Prompt::Answer answer = m_context.prompt.askYesNoCancel(
        QStringLiteral("以下 %1 个值不在帐套的列表中：\n%2\n要把它们加入列表吗？")
            .arg(missing.size())
            .arg(lines.join(QLatin1Char('\n'))),
        Prompt::Icon::Question);
    // Cancel stops the save. No saves the records and leaves added empty, so the lists stay as
    // they are. Yes adds every missing value.
    if (answer == Prompt::Answer::Cancel)
        return false;
    if (answer == Prompt::Answer::Yes)
        *added = missing;
    return true;
}

void ImportWindow::save()
{
    if (m_staged.count() == 0)
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要把数据保存入库吗？"), Prompt::Icon::Warning))
        return;
    const std::optional<QList<ListValue>> missing = m_store.missingListValues(m_staged.records());
    // A failed read stops the save before anything is written.
    if (!missing)
        return;
    QList<ListValue> added;
    if (!askListValues(*missing, &added))
        return;
    // Records and list values go in together, so after a failure nothing is stored and the staged
    // rows remain for another try.
    if (!m_store.save(m_staged.records(), added)) {
        m_context.prompt.error(QStringLiteral("保存失败，没有数据入库：") + m_store.lastError());
        return;
    }
    // Books are gathered before clear() empties the records; closeEvent reports them.
    for (const Record& r : m_staged.records())
        m_savedBooks.insert(r.zhangtao);
    m_staged.clear();
    updateNotice();
    m_context.prompt.info(QStringLiteral("数据已保存入库"));
}
