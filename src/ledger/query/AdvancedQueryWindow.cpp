/*
 * Lays out the advanced query's condition rows in one grid, reads them back as an AdvancedQuery,
 * and runs the search on a worker thread. Each text row's "..." button loads values through
 * m_store and opens the shared pop-up list against that row. A pick is written into m_popupTarget,
 * the field whose list was opened last. runQuery copies the conditions, the user and the ledger's
 * sort before the thread starts, reads on a connection of its own, and when it finishes passes the
 * records to LedgerPage's query model. m_reader is non-null while a read runs: it blocks a second
 * run and makes the destructor wait.
 */
#include "ledger/query/AdvancedQueryWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Session.h"
#include "ledger/FilterDateTabs.h"
#include "ledger/LedgerPage.h"
#include "ledger/NumberEdit.h"
#include "ledger/query/QueryField.h"
#include "ledger/query/QueryPopupList.h"
#include "ledger/query/store/QueryFieldText.h"
#include "ledger/store/RecordTableModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <memory>

namespace {

// Auto-default is off so that a focused button does not take Enter from 查询, which is the dialog's
// default button.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The date tabs start at today and ask m_records for the years on offer whenever they need them.
AdvancedQueryWindow::AdvancedQueryWindow(AppContext& context, LedgerPage& page, QWidget* parent)
    : QDialog(parent), m_context(context), m_page(page), m_store(context.db), m_records(context.db),
      m_grid(new QGridLayout), m_dates(new FilterDateTabs(
                                   context.clock.today(), [this] { return m_records.allYears(); }, this)),
      m_sign(new NoWheelComboBox(this)), m_price(new NumberEdit(QStringLiteral("单价"), this)),
      m_quantity(new NumberEdit(QStringLiteral("数量"), this)),
      m_total(new NumberEdit(QStringLiteral("总价"), this)), m_numberMessage(new QLabel(this)),
      m_matching(new NoWheelComboBox(this)), m_popup(new QueryPopupList(this))
{
    setObjectName(QStringLiteral("advancedQueryWindow"));
    setWindowTitle(QStringLiteral("高级查询"));
    setModal(false);

    m_grid->setHorizontalSpacing(4);
    m_grid->setColumnStretch(1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(m_grid);

    // Each row is added at the grid's current row count, so the rows appear in the order of these
    // calls.
    addTextRow(QStringLiteral("帐套"), QStringLiteral("queryBooks"), QueryList::Books);
    m_dates->setObjectName(QStringLiteral("queryDates"));
    const int dateRow = m_grid->rowCount();
    m_grid->addWidget(new QLabel(QStringLiteral("日期"), this), dateRow, 0);
    m_grid->addWidget(m_dates, dateRow, 1, 1, 3);
    addTextRow(QStringLiteral("人员"), QStringLiteral("queryPeople"), QueryList::People);
    addTextRow(QStringLiteral("方式"), QStringLiteral("queryMethods"), QueryList::Methods);
    addTextRow(QStringLiteral("类别"), QStringLiteral("queryCategories"), QueryList::Categories);
    addTextRow(QStringLiteral("项目"), QStringLiteral("queryItems"), QueryList::Items);

    m_sign->setObjectName(QStringLiteral("querySign"));
    // The empty first entry means no sign condition.
    m_sign->addItems({QString(), QStringLiteral("-"), QStringLiteral("+")});
    const int signRow = m_grid->rowCount();
    m_grid->addWidget(new QLabel(QStringLiteral("标记"), this), signRow, 0);
    m_grid->addWidget(m_sign, signRow, 1, Qt::AlignLeft);
    QPushButton* signClear = button(QStringLiteral("清除"), QStringLiteral("querySignClear"), this);
    m_grid->addWidget(signClear, signRow, 3);
    connect(signClear, &QPushButton::clicked, this, [this] { m_sign->setCurrentIndex(0); });

    auto* numbers = new QWidget(this);
    auto* numbersLayout = new QHBoxLayout(numbers);
    numbersLayout->setContentsMargins(0, 0, 0, 0);
    numbersLayout->setSpacing(4);
    const std::pair<NumberEdit*, const char*> numberBoxes[] = {
        {m_price, "queryPrice"}, {m_quantity, "queryQuantity"}, {m_total, "queryTotal"}};
    for (const auto& [edit, name] : numberBoxes) {
        edit->setObjectName(QString::fromLatin1(name));
        // A value of 0 places no condition.
        edit->setValue(0);
        // The price's caption goes in the grid's label column below; the other two boxes get their
        // captions inside the row.
        if (edit != m_price)
            numbersLayout->addWidget(
                new QLabel(edit == m_quantity ? QStringLiteral("数量") : QStringLiteral("总价"), numbers));
        numbersLayout->addWidget(edit, 1);
        // A refused entry shows its message on the row under the numbers until the next edit.
        connect(edit, &NumberEdit::refused, this, [this](const QString& message) {
            m_numberMessage->setText(message);
            m_numberMessage->show();
        });
        connect(edit, &QLineEdit::textEdited, m_numberMessage, &QWidget::hide);
    }
    const int numbersRow = m_grid->rowCount();
    m_grid->addWidget(new QLabel(QStringLiteral("单价"), this), numbersRow, 0);
    m_grid->addWidget(numbers, numbersRow, 1, 1, 2);
    QPushButton* numbersClear = button(QStringLiteral("清除"), QStringLiteral("queryNumbersClear"), this);
    m_grid->addWidget(numbersClear, numbersRow, 3);
    connect(numbersClear, &QPushButton::clicked, this, &AdvancedQueryWindow::clearNumbers);
    m_numberMessage->setObjectName(QStringLiteral("queryNumberMessage"));
    m_numberMessage->setStyleSheet(QStringLiteral("color: red"));
    m_numberMessage->hide();
    m_grid->addWidget(m_numberMessage, m_grid->rowCount(), 1, 1, 3);

    addTextRow(QStringLiteral("备注"), QStringLiteral("queryNotes"), QueryList::Notes);

    auto* global = new QGroupBox(QStringLiteral("全局参数"), this);
    auto* globalLayout = new QHBoxLayout(global);
    m_matching->setObjectName(QStringLiteral("queryMatching"));
    m_matching->addItems({QStringLiteral("精确查询"), QStringLiteral("模糊查询")});
    m_matching->setCurrentIndex(0);
    globalLayout->addWidget(m_matching);
    QPushButton* clear = button(QStringLiteral("清除"), QStringLiteral("queryClearAll"), this);
    m_run = button(QStringLiteral("查询"), QStringLiteral("queryRun"), this);
    // Enter in any field runs the query.
    m_run->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(global);
    bottom->addStretch();
    bottom->addWidget(clear, 0, Qt::AlignBottom);
    bottom->addWidget(m_run, 0, Qt::AlignBottom);
    outer->addLayout(bottom);
    connect(clear, &QPushButton::clicked, this, &AdvancedQueryWindow::clearAll);
    connect(m_run, &QPushButton::clicked, this, &AdvancedQueryWindow::runQuery);

    // The pick goes to the field whose "..." opened the list; withPick leaves a field that already
    // holds the value unchanged.
    connect(m_popup, &QueryPopupList::picked, this, [this](const QString& value) {
        if (m_popupTarget)
            m_popupTarget->setText(QueryFieldText::withPick(m_popupTarget->text(), value));
    });
    resize(460, sizeHint().height());
}

// Columns are 0 caption, 1 field, 2 list button and 3 clear. A name such as queryPeople gives the
// buttons queryPeopleList and queryPeopleClear. The clear button is kept in the row so that
// openList can measure the whole row.
void AdvancedQueryWindow::addTextRow(const QString& caption, const QString& name, QueryList list)
{
    const int row = m_grid->rowCount();
    TextRow textRow;
    textRow.field = new QueryField(this);
    textRow.field->setObjectName(name);
    QPushButton* open = button(QStringLiteral("..."), name + QStringLiteral("List"), this);
    open->setFixedWidth(28);
    textRow.clear = button(QStringLiteral("清除"), name + QStringLiteral("Clear"), this);
    m_grid->addWidget(new QLabel(caption, this), row, 0);
    m_grid->addWidget(textRow.field, row, 1);
    m_grid->addWidget(open, row, 2);
    m_grid->addWidget(textRow.clear, row, 3);
    connect(open, &QPushButton::clicked, this, [this, list] { openList(list); });
    connect(textRow.clear, &QPushButton::clicked, textRow.field, &QLineEdit::clear);
    m_rows.insert(list, textRow);
}

void AdvancedQueryWindow::openList(QueryList list)
{
    const TextRow& row = m_rows.value(list);
    m_popupTarget = row.field;
    // The row rectangle runs in global coordinates from the field's top left to the clear button's
    // right edge and is one field high; showValues places the list against it.
    const QPoint topLeft = row.field->mapToGlobal(QPoint(0, 0));
    const QPoint rightEnd = row.clear->mapToGlobal(QPoint(row.clear->width() - 1, 0));
    const QRect rowRect(topLeft, QPoint(rightEnd.x(), topLeft.y() + row.field->height() - 1));
    // The values are read on this thread, before the list shows.
    m_popup->showValues(m_store.listValues(list, m_context.session.userName), rowRect);
}

AdvancedQueryWindow::~AdvancedQueryWindow()
{
    // Qt does not allow deleting a QThread that is still running, so an unfinished read is waited
    // for.
    if (m_reader) {
        m_reader->wait();
        delete m_reader;
    }
}

void AdvancedQueryWindow::showWindow()
{
    // Raising and activating brings a window that is already open to the front.
    show();
    raise();
    activateWindow();
}

AdvancedQuery AdvancedQueryWindow::query() const
{
    AdvancedQuery q;
    q.books = m_rows.value(QueryList::Books).field->text();
    q.people = m_rows.value(QueryList::People).field->text();
    q.fangshi = m_rows.value(QueryList::Methods).field->text();
    q.leibie = m_rows.value(QueryList::Categories).field->text();
    q.xiang = m_rows.value(QueryList::Items).field->text();
    q.beizhu = m_rows.value(QueryList::Notes).field->text();
    q.szflag = m_sign->currentText();
    q.jine = m_price->value();
    q.shuliang = m_quantity->value();
    q.zjia = m_total->value();
    // The tabs fill a LedgerFilter; only its date fields are copied.
    LedgerFilter dates;
    m_dates->applyTo(dates);
    q.dateMode = dates.dateMode;
    q.year = dates.year;
    q.month = dates.month;
    q.day = dates.day;
    q.from = dates.from;
    q.to = dates.to;
    // Index 1 is 模糊查询, fuzzy; anything else is exact.
    q.matching =
        m_matching->currentIndex() == 1 ? AdvancedQuery::Matching::Fuzzy : AdvancedQuery::Matching::Exact;
    return q;
}

void AdvancedQueryWindow::runQuery()
{
    // Only one read runs at a time; the button is also disabled while a read runs.
    if (m_reader)
        return;
    struct Outcome
    {
        std::optional<std::vector<Record>> records;
        QString error;
    };
    // The outcome is shared by the thread's function and the finished handler, and it lives until
    // both let go of it.
    auto outcome = std::make_shared<Outcome>();
    // Everything the thread needs is copied here, on this thread, so the worker never touches a
    // widget or the page.
    m_reader = QThread::create([path = m_context.db.connection().databaseName(), conditions = query(),
                                user = m_context.session.userName, sort = m_page.sort(), outcome] {
        // A Qt database connection may be used only from the thread that made it, so the worker
        // opens its own connection to the same database name.
        Database db;
        if (!db.openAgain(path)) {
            outcome->error = db.lastError();
            return;
        }
        // Empty when the conditions can find nothing; no value only when the read failed.
        outcome->records = AdvancedQueryStore(db).records(conditions, user, sort);
        // Worded as the program's own connection reports a failed read.
        if (!outcome->records)
            outcome->error = QStringLiteral("读取数据出错：") + db.lastError();
    });
    connect(m_reader, &QThread::finished, this, [this, outcome] {
        // deleteLater is used because the signal comes from the thread object itself; clearing
        // m_reader allows the next run.
        m_reader->deleteLater();
        m_reader = nullptr;
        m_run->setEnabled(true);
        showResult(std::move(outcome->records), outcome->error);
    });
    m_run->setEnabled(false);
    m_reader->start();
}

void AdvancedQueryWindow::showResult(std::optional<std::vector<Record>> records, const QString& error)
{
    // A failed read leaves an empty tab rather than the result of the conditions before.
    m_page.queryModel()->setRecords(records ? std::move(*records) : std::vector<Record>());
    m_page.openQueryTab();
    // The tab is already open and empty when the error is reported.
    if (!records)
        m_context.prompt.error(error);
    emit resultShown();
}

void AdvancedQueryWindow::clearAll()
{
    // Answering no leaves every condition as it is.
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要清除所有参数吗?"), Prompt::Icon::Question))
        return;
    // std::as_const keeps the loop from detaching the shared QMap.
    for (const TextRow& row : std::as_const(m_rows))
        row.field->clear();
    m_sign->setCurrentIndex(0);
    // The date tabs and the matching mode are not reset.
    clearNumbers();
}

void AdvancedQueryWindow::clearNumbers()
{
    // Each box gets zero, and any refusal message goes with the old values.
    for (NumberEdit* edit : {m_price, m_quantity, m_total})
        edit->setValue(0);
    m_numberMessage->hide();
}
