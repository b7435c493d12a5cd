/*
 * Extends the shared record window with two option boxes, a modify button, a red row-number panel
 * and a menu for list values. Both open and follow show the 1-based row number and load that row
 * of the page's active model. On a show requested by the program, the window takes the active
 * book, fills the disabled book box and reloads the lists; the option flags are read only on the
 * first such show. submit runs the operation check and the field checks, may ask first, and then
 * updates the loaded record through the page.
 */
#include "ledger/RecordEditWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Record.h"
#include "data/Settings.h"
#include "ledger/DateField.h"
#include "ledger/LedgerPage.h"
#include "ledger/LookupField.h"
#include "ledger/LookupListInfo.h"
#include "ledger/RecordForm.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/RecordTableModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

RecordEditWindow::RecordEditWindow(AppContext& context, LedgerPage& page, OperationCheck check,
                                   QWidget* parent)
    : RecordWindow(context, page, std::move(check), false, QColor(192, 220, 192), parent),
      m_askBeforeModify(new QCheckBox(QStringLiteral("弹出是否修改提示框"), this)),
      m_reportModified(new QCheckBox(QStringLiteral("弹出修改成功提示框"), this)),
      m_modify(new QPushButton(QStringLiteral("修改"), this)), m_numberPanel(new QLabel(this)),
      m_listMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("recordEditWindow"));
    setWindowTitle(QStringLiteral("收支修改"));
    createOptions();
    // The record stays in its book: 帐套 only shows which one.
    m_form->bookBox()->setEnabled(false);
    setLeftHalfShown(false);

    m_listMenu->setObjectName(QStringLiteral("listMenu"));
    connect(m_listMenu->addAction(QStringLiteral("修改")), &QAction::triggered, this,
            &RecordEditWindow::renameSelectedValue);
    connect(m_listMenu->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            &RecordEditWindow::deleteSelectedValue);
    connect(m_modify, &QPushButton::clicked, this, &RecordEditWindow::submit);
    // Stored when the user clicks a box; loading them from the settings stores nothing.
    for (QCheckBox* box : {m_askBeforeModify, m_reportModified})
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            // The box's object name is the settings key; showEvent reads the flags back by the
            // "form19CheckBox" prefix, so both names must keep it.
            if (!m_context.settings.setFlag(box->objectName(), on))
                m_context.prompt.error(m_context.db.lastError());
        });
}

void RecordEditWindow::createOptions()
{
    m_askBeforeModify->setObjectName(QStringLiteral("form19CheckBox8"));
    // Being disabled, this box is never clicked, so its state comes only from the stored flag read
    // in showEvent.
    m_askBeforeModify->setEnabled(false);
    m_reportModified->setObjectName(QStringLiteral("form19CheckBox9"));
    m_modify->setObjectName(QStringLiteral("modifyButton"));
    m_numberPanel->setObjectName(QStringLiteral("recordNumberPanel"));
    QFont large = m_numberPanel->font();
    large.setPointSize(large.pointSize() + 5);
    large.setBold(true);
    m_numberPanel->setFont(large);
    QPalette palette = m_numberPanel->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_numberPanel->setPalette(palette);
    addOptions(m_askBeforeModify, m_reportModified, nullptr, m_modify, m_numberPanel);
}

void RecordEditWindow::showListMenu(int, const QPoint& globalPos)
{
    m_listMenu->exec(globalPos);
}

void RecordEditWindow::open(int row)
{
    // The visibility is read before show(), because show() runs showEvent, which resets the book
    // id to the active book. loadRecord then comes after it, so the record's own book wins and its
    // lists are reloaded when it differs.
    const bool wasVisible = isVisible();
    if (wasVisible)
        raise();
    else
        show();
    showRecordNumber(row);
    loadRecord(row);
    if (!wasVisible)
        focusFirstField();
}

void RecordEditWindow::follow(int row)
{
    showRecordNumber(row);
    loadRecord(row);
}

void RecordEditWindow::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; they
    // keep the book and lists as they were.
    if (event->spontaneous())
        return;
    m_bookId = m_page.activeBookId();
    NoWheelComboBox* book = m_form->bookBox();
    book->clear();
    for (const BookName& entry : m_page.books())
        book->addItem(entry.name, entry.id);
    reloadLists();
    // Later shows keep the boxes as they are; clicks have already been stored by the constructor's
    // handler.
    if (!m_optionsLoaded) {
        m_optionsLoaded = true;
        const QHash<QString, bool> flags = m_context.settings.flags(QStringLiteral("form19CheckBox"));
        for (QCheckBox* box : {m_askBeforeModify, m_reportModified})
            box->setChecked(flags.value(box->objectName()));
    }
}

void RecordEditWindow::showRecordNumber(int row)
{
    // Row 0 shows as "1".
    m_numberPanel->setText(QString::number(row + 1));
}

void RecordEditWindow::loadRecord(int row)
{
    const RecordTableModel* model = m_page.activeModel();
    // An out-of-range row leaves the fields and m_recordId as they were.
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const Record record = model->record(row);
    if (record.zhangtao != m_bookId) {
        m_bookId = record.zhangtao;
        reloadLists();
    }
    NoWheelComboBox* book = m_form->bookBox();
    // A book missing from the box gives index -1, which leaves no book selected.
    book->setCurrentIndex(book->findData(record.zhangtao));
    m_recordId = record.id;
    m_form->dateField()->setDate(record.datee);
    m_form->setSign(record.szflag);
    m_form->setAmounts(record.jine, record.shuliang, record.zongjia);

    // The loaded values are judged against the book's lists, and the items are those of the
    // loaded category, so that a modification is checked on what the window shows.
    const QString values[] = {record.people, record.fangshi, record.leibie, record.xiang, record.beizhu};
    for (int list = 0; list < LookupListInfo::Count; ++list) {
        // The values array follows the list index order: person, method, category, item, note. The
        // item list is refilled for the record's category before the item field is filled and
        // evaluated.
        if (list == LookupListInfo::Items)
            showCategoryItems(record.leibie.trimmed());
        LookupField* field = m_fields.at(std::size_t(list));
        field->setText(values[list]);
        field->evaluate();
    }
}

void RecordEditWindow::submit()
{
    // The operation check comes first, so the password is asked before any field is judged.
    if (!m_check() || !checkFields())
        return;
    if (m_askBeforeModify->isChecked() &&
        !m_context.prompt.askYesNo(QStringLiteral("真的要修改该条收支数据吗？"), Prompt::Icon::Warning))
        return;
    Record record = settledRecord();
    // The id loaded with the record decides which row updateRecord changes.
    record.id = m_recordId;
    if (!m_page.updateRecord(record)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    // Only after a successful update is the focused field's text selected, so that the next keys
    // replace it.
    m_form->selectFocusedText();
    if (m_reportModified->isChecked())
        m_context.prompt.info(QStringLiteral("数据修改成功"));
}
