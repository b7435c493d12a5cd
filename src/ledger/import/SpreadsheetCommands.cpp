/*
 * Serves the ledger page's 导入 and 导出 commands. 导入 opens the single import window, which is created
 * on first use, and reloads every book saved into once that window closes. 导出 asks for an .xlsx
 * path and has the page write its active tab there, then reports success or the page's error.
 */
#include "ledger/import/SpreadsheetCommands.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "ledger/LedgerPage.h"
#include "ledger/import/ImportWindow.h"

#include <QDir>
#include <QFileInfo>

SpreadsheetCommands::SpreadsheetCommands(AppContext& context, LedgerPage& page, QWidget* windowParent)
    : QObject(windowParent), m_context(context), m_page(page), m_windowParent(windowParent)
{
    for (LedgerCommand command : {LedgerCommand::Import, LedgerCommand::Export})
        page.setCommandAvailable(command, true);
    connect(&page, &LedgerPage::commandRequested, this, &SpreadsheetCommands::onCommand);
}

void SpreadsheetCommands::onCommand(LedgerCommand command)
{
    if (command == LedgerCommand::Import)
        importWindow()->open();
    else if (command == LedgerCommand::Export)
        exportActiveTab();
}

ImportWindow* SpreadsheetCommands::importWindow()
{
    if (!m_importWindow) {
        // The callbacks read the page when they are called, so the window always sees the current
        // books and selection. The window is built once and reused.
        m_importWindow = new ImportWindow(
            m_context, [this] { return m_page.books(); }, [this] { return m_page.currentBookId(); },
            m_windowParent);
        connect(m_importWindow, &ImportWindow::closed, this, [this](const QList<int>& savedBookIds) {
            for (int bookId : savedBookIds)
                m_page.reloadBook(bookId);
        });
    }
    return m_importWindow;
}

bool SpreadsheetCommands::exportActiveTab()
{
    const int tab = m_page.activeTab();
    if (tab < 0)
        return false;
    QString path =
        m_context.prompt.saveFile(QStringLiteral("导出"), m_page.tabCaption(tab) + QStringLiteral(".xlsx"),
                                  QStringLiteral("excel文件 (*.xlsx)"));
    if (path.isEmpty())
        return false;
    // A path without the suffix gets it appended, so "march" becomes "march.xlsx" while
    // "March.XLSX" is kept as is.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    // The overwrite question is asked for the final path, after the suffix has been added.
    if (QFileInfo::exists(path) &&
        !m_context.prompt.askYesNo(
            QStringLiteral("文件 %1 已存在，要覆盖吗？").arg(QDir::toNativeSeparators(path)),
            Prompt::Icon::Warning))
        return false;
    QString error;
    if (!m_page.exportActiveTab(path, &error)) {
        m_context.prompt.error(QStringLiteral("导出失败：%1").arg(error));
        return false;
    }
    m_context.prompt.info(QStringLiteral("数据成功导出"));
    return true;
}
