/*
 * The record-entry window. Each time the program shows it, it refills its book box from the
 * LedgerPage and reloads the lookup lists. Each valid record is saved to the chosen book through
 * the page, then fields with checked clear-after-save boxes are reset and the save is counted.
 * Choosing a book asks the page to open it, and the page's selectedBookChanged signal brings the
 * lists back in line. A context menu on a lookup list renames, deletes or copies its values,
 * passing copies and transfers to LookupCopyCommands. Option boxes are loaded from settings on the
 * first show and stored on every toggle.
 */
#include "ledger/EntryWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Record.h"
#include "data/Settings.h"
#include "ledger/LedgerPage.h"
#include "ledger/LookupCopyCommands.h"
#include "ledger/LookupField.h"
#include "ledger/LookupListInfo.h"
#include "ledger/NumberEdit.h"
#include "ledger/RecordForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

EntryWindow::EntryWindow(AppContext& context, LedgerPage& page, OperationCheck check, QWidget* parent)
    : RecordWindow(context, page, std::move(check), true, QColor(231, 244, 248), parent),
      m_askBeforeSave(new QCheckBox(QStringLiteral("弹出是否保存提示框"), this)),
      m_reportSaved(new QCheckBox(QStringLiteral("弹出保存成功提示框"), this)),
      m_clearAll(new QCheckBox(this)), m_save(new QPushButton(QStringLiteral("保存"), this)),
      m_counterPanel(new QLabel(this)), m_copyCommands(new LookupCopyCommands(context, *this))
{
    setObjectName(QStringLiteral("entryWindow"));
    setWindowTitle(QStringLiteral("收支录入"));
    createOptions();
    m_listMenu = createListMenu();
    // Not editable, so only a listed book can be chosen.
    m_form->bookBox()->setEditable(false);

    connect(m_save, &QPushButton::clicked, this, &EntryWindow::submit);
    connect(m_form->bookBox(), &QComboBox::activated, this, &EntryWindow::onBookChosen);
    connect(&page, &LedgerPage::selectedBookChanged, this, &EntryWindow::onPageBookChanged);
    // The stored options are the form's clear boxes and the two prompt boxes; m_clearAll is not
    // stored.
    QList<QCheckBox*> stored = m_form->clearBoxes();
    stored << m_askBeforeSave << m_reportSaved;
    for (QCheckBox* box : stored)
        connect(box, &QCheckBox::toggled, this, [this, box] { storeOption(box); });
    // m_clearAll only drives the other boxes; each of their toggled handlers stores its own
    // setting.
    connect(m_clearAll, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox* box : m_form->clearBoxes())
            box->setChecked(on);
    });
    connectBoxKeys();
    showCounter();
}

void EntryWindow::connectBoxKeys()
{
    // Alt+1 to Alt+7 switch the clear-after-save boxes top to bottom, Alt+0 all of them.
    QList<QCheckBox*> boxes{m_clearAll};
    boxes += m_form->clearBoxes();
    for (qsizetype digit = 0; digit < boxes.size(); ++digit) {
        QCheckBox* box = boxes.at(digit);
        const QKeySequence keys(Qt::ALT | Qt::Key(Qt::Key_0 + int(digit)));
        box->setToolTip(keys.toString(QKeySequence::NativeText));
        // click() toggles the box as a mouse click would, so its toggled handler, and any storing,
        // follows.
        connect(new QShortcut(keys, this), &QShortcut::activated, box, &QCheckBox::click);
    }
}

void EntryWindow::createOptions()
{
    m_askBeforeSave->setObjectName(QStringLiteral("form2CheckBox8"));
    // Only the stored setting decides whether the question is asked.
    m_askBeforeSave->setEnabled(false);
    m_reportSaved->setObjectName(QStringLiteral("form2CheckBox9"));
    m_clearAll->setObjectName(QStringLiteral("clearAllBox"));
    m_clearAll->setFocusPolicy(Qt::NoFocus);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_counterPanel->setObjectName(QStringLiteral("counterPanel"));
    addOptions(m_askBeforeSave, m_reportSaved, m_clearAll, m_save, m_counterPanel);
}

QMenu* EntryWindow::createListMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("listMenu"));
    connect(menu->addAction(QStringLiteral("修改")), &QAction::triggered, this,
            &EntryWindow::renameSelectedValue);
    connect(menu->addAction(QStringLiteral("删除所选")), &QAction::triggered, this,
            &EntryWindow::deleteSelectedValue);
    m_deleteAll = menu->addAction(QString());
    connect(m_deleteAll, &QAction::triggered, this, &EntryWindow::deleteWholeList);
    m_copy = menu->addAction(QString());
    connect(m_copy, &QAction::triggered, this, &EntryWindow::copyList);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("[所有字段]拷贝其它帐套的...")), &QAction::triggered, this,
            &EntryWindow::copyBook);
    m_transferSeparator = menu->addSeparator();
    m_transfer = menu->addAction(QStringLiteral("转移到..."));
    connect(m_transfer, &QAction::triggered, this, &EntryWindow::transfer);
    return menu;
}

// Only categories and items can be transferred, so for other lists the transfer entry and its
// separator are hidden.
void EntryWindow::showListMenu(int list, const QPoint& globalPos)
{
    const LookupListInfo& info = LookupListInfo::of(list);
    m_deleteAll->setText(info.deleteAllCaption);
    m_copy->setText(info.copyCaption);
    const bool categoryOrItems = list == LookupListInfo::Categories || list == LookupListInfo::Items;
    m_transferSeparator->setVisible(categoryOrItems);
    m_transfer->setVisible(categoryOrItems);
    m_listMenu->exec(globalPos);
}

void EntryWindow::deleteWholeList()
{
    // When listKey gives no key for the current list, the command does nothing.
    const std::optional<QString> key = listKey(m_currentList);
    if (!key)
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要") + m_deleteAll->text() + QStringLiteral("吗？"),
                                   Prompt::Icon::Warning))
        return;
    LookupField* field = m_fields.at(std::size_t(m_currentList));
    if (field->values().isEmpty())
        return;
    if (!m_lists.removeList(*key, listBookId())) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    field->setValues({});
    // Item lists are loaded under their category's name, so with no categories left the items
    // field is emptied too.
    if (m_currentList == LookupListInfo::Categories)
        m_fields[LookupListInfo::Items]->setValues({});
}

void EntryWindow::copyList()
{
    // requireBook reports a missing book itself, so the caller just stops.
    if (requireBook())
        m_copyCommands->copyList(m_currentList);
}

void EntryWindow::copyBook()
{
    if (requireBook())
        m_copyCommands->copyBook();
}

void EntryWindow::transfer()
{
    if (requireBook())
        m_copyCommands->transfer(m_currentList);
}

QList<BookName> EntryWindow::books() const
{
    const NoWheelComboBox* book = m_form->bookBox();
    QList<BookName> books;
    for (int i = 0; i < book->count(); ++i)
        books.append({book->itemData(i).toInt(), book->itemText(i)});
    return books;
}

QStringList EntryWindow::listValues(int list) const
{
    return m_fields.at(std::size_t(list))->values();
}

std::optional<QString> EntryWindow::selectedValue(int list) const
{
    const LookupField* field = m_fields.at(std::size_t(list));
    if (!field->hasSelection())
        return std::nullopt;
    return field->selectedValue();
}

void EntryWindow::appendListValues(int list, const QStringList& values)
{
    m_fields.at(std::size_t(list))->appendValues(values);
}

void EntryWindow::takeSelectedValue(int list)
{
    m_fields.at(std::size_t(list))->takeSelected();
}

void EntryWindow::clearItems()
{
    m_fields[LookupListInfo::Items]->setValues({});
}

int EntryWindow::listBookId()
{
    const NoWheelComboBox* book = m_form->bookBox();
    return book->currentIndex() >= 0 ? book->currentData().toInt() : 0;
}

bool EntryWindow::requireBook()
{
    if (m_form->bookBox()->currentIndex() >= 0)
        return true;
    m_context.prompt.error(QStringLiteral("请先建立帐套,或选择已有的帐套"));
    return false;
}

void EntryWindow::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimized; only
    // a show by the program refills books and lists and resets the counter.
    if (event->spontaneous())
        return;
    NoWheelComboBox* book = m_form->bookBox();
    book->clear();
    for (const BookName& entry : m_page.books())
        book->addItem(entry.name, entry.id);
    // If the box lacks the page's current book, nothing is selected and requireBook refuses a
    // save.
    selectBook(m_page.currentBookId());
    reloadLists();
    m_counter = 0;
    showCounter();
    // Options load only on the first show; later toggles are stored as they happen, so the boxes
    // stay current.
    if (!m_optionsLoaded) {
        m_optionsLoaded = true;
        loadOptions();
    }
    // With one book there is nothing to choose in 帐套: Tab passes it by.
    book->setFocusPolicy(book->count() > 1 ? Qt::StrongFocus : Qt::NoFocus);
    focusFirstField();
}

void EntryWindow::loadOptions()
{
    // m_loadingOptions stops storeOption from writing each value back as setChecked fires toggled.
    m_loadingOptions = true;
    const QHash<QString, bool> flags = m_context.settings.flags(QStringLiteral("form2CheckBox"));
    for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
        // Settings keys are matched to child checkboxes by object name; a key with no such box is
        // ignored.
        if (auto* box = findChild<QCheckBox*>(it.key()))
            box->setChecked(it.value());
    }
    m_loadingOptions = false;
}

void EntryWindow::storeOption(QCheckBox* box)
{
    // A failed settings write is reported with the database's last error.
    if (!m_loadingOptions && !m_context.settings.setFlag(box->objectName(), box->isChecked()))
        m_context.prompt.error(m_context.db.lastError());
}

void EntryWindow::onBookChosen(int index)
{
    // On success the page reports its new book, and onPageBookChanged() reloads the lists.
    if (m_page.openBook(m_form->bookBox()->itemData(index).toInt()))
        return;
    // On refusal the box returns to the page's active book and the lists are reloaded to match.
    m_context.prompt.error(QStringLiteral("最多只可显示5个活动帐套，请先双击关闭不常用的"));
    selectBook(m_page.activeBookId());
    reloadLists();
}

void EntryWindow::onPageBookChanged(int bookId)
{
    // While hidden nothing is updated; the next show by the program reselects the book and reloads
    // anyway.
    if (!isVisible())
        return;
    selectBook(bookId);
    reloadLists();
}

void EntryWindow::selectBook(int bookId)
{
    NoWheelComboBox* book = m_form->bookBox();
    book->setCurrentIndex(bookId > 0 ? book->findData(bookId) : -1);
}

void EntryWindow::submit()
{
    // Checks stop at the first failure: a chosen book, the operation check, then field validation.
    if (!requireBook() || !m_check() || !checkFields())
        return;
    if (m_askBeforeSave->isChecked() &&
        !m_context.prompt.askYesNo(QStringLiteral("真的要保存该条收支数据吗？"), Prompt::Icon::Warning))
        return;
    Record record = settledRecord();
    // The book comes from this window's box, whatever settledRecord held.
    record.zhangtao = listBookId();
    if (!m_page.appendRecord(record)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    // Runs only after the record is stored; on a failed save the fields keep their values for
    // another try.
    clearAfterSave();
    m_form->selectFocusedText();
    ++m_counter;
    showCounter();
    if (m_reportSaved->isChecked())
        m_context.prompt.info(QStringLiteral("数据保存成功"));
}

void EntryWindow::clearAfterSave()
{
    // The boxes stand beside 人员, 方式, 类别, 项目, 单价, 数量 and 备注, in this order.
    const QList<QCheckBox*>& boxes = m_form->clearBoxes();
    const int fields[] = {LookupListInfo::People, LookupListInfo::Methods, LookupListInfo::Categories,
                          LookupListInfo::Items};
    // The first four boxes pair with the four lookup fields in fields[]; boxes 4 to 6 are handled
    // one by one below.
    for (int i = 0; i < 4; ++i) {
        if (boxes.at(i)->isChecked())
            m_fields.at(std::size_t(fields[i]))->clear();
    }
    if (boxes.at(4)->isChecked())
        m_form->priceEdit()->setText(QStringLiteral("0"));
    if (boxes.at(5)->isChecked()) {
        m_form->quantityEdit()->setText(QStringLiteral("1"));
        m_form->clearTotal();
    }
    if (boxes.at(6)->isChecked())
        m_fields[LookupListInfo::Notes]->clear();
}

void EntryWindow::showCounter()
{
    // Counts the saves since the program last showed the window, as showEvent resets it.
    m_counterPanel->setText(QStringLiteral("你已录入 ") + QString::number(m_counter) +
                            QStringLiteral(" 条数据"));
}
