/*
 * Offers two actions to the administration dialog, each gated first by the verified callback.
 * backUp copies the database to a file chosen in a save dialog. restore replaces the database with
 * a checked file, after saving a dated copy of the current data. Only a finished restore emits
 * restored.
 */
#include "users/BackupGroup.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/DatabaseBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString fileFilter()
{
    return QStringLiteral("Fenwyx 数据库 (*.dat *.bak);;所有文件 (*)");
}

} // namespace

BackupGroup::BackupGroup(AppContext& context, std::function<bool()> verified, QWidget* parent)
    : QGroupBox(QStringLiteral("数据备份"), parent), m_context(context), m_verified(std::move(verified))
{
    setObjectName(QStringLiteral("backupGroup"));
    auto* backUpButton = new QPushButton(QStringLiteral("备份数据库"), this);
    backUpButton->setObjectName(QStringLiteral("backUpButton"));
    auto* restoreButton = new QPushButton(QStringLiteral("恢复数据库"), this);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    // The note shows DatabaseBackup::kept, the number of automatic copies the backup folder keeps.
    auto* note = new QLabel(
        QStringLiteral("每天第一次登录时自动备份，backup 文件夹保留最近 %1 份").arg(DatabaseBackup::kept),
        this);
    note->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(note, 1);
    layout->addWidget(backUpButton);
    layout->addWidget(restoreButton);
    connect(backUpButton, &QPushButton::clicked, this, &BackupGroup::backUp);
    connect(restoreButton, &QPushButton::clicked, this, &BackupGroup::restore);
}

void BackupGroup::backUp()
{
    // A false answer from the callback ends the action without a message.
    if (!m_verified())
        return;
    DatabaseBackup backup(m_context.db, m_context.clock);
    // The suggested file is backup.datedPath(); an empty path means the dialog was cancelled.
    const QString path =
        m_context.prompt.saveFile(QStringLiteral("备份数据库"), backup.datedPath(), fileFilter());
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !m_context.prompt.askYesNo(QStringLiteral("文件已存在，要覆盖吗？\n") +
                                                                  QDir::toNativeSeparators(path),
                                                              Prompt::Icon::Warning))
        return;
    // The folder of the chosen path is created first, along with any missing parents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!backup.copyTo(path, &error)) {
        m_context.prompt.error(QStringLiteral("备份失败：") + error);
        return;
    }
    m_context.prompt.info(QStringLiteral("数据库已备份到：") + QDir::toNativeSeparators(path));
}

void BackupGroup::restore()
{
    if (!m_verified())
        return;
    const QString path = m_context.prompt.openFile(QStringLiteral("恢复数据库"), fileFilter());
    if (path.isEmpty())
        return;
    // checkCandidate returns an empty string for a usable file, and otherwise the reason that is
    // shown.
    if (const QString problem = DatabaseBackup::checkCandidate(path); !problem.isEmpty()) {
        m_context.prompt.error(QStringLiteral("不能用这个文件恢复：") + problem + QStringLiteral("\n") +
                               QDir::toNativeSeparators(path));
        return;
    }
    if (!m_context.prompt.askYesNo(
            QStringLiteral("当前的全部数据将被这个备份替换，程序随后重新启动。真的要恢复吗？\n") +
                QDir::toNativeSeparators(path),
            Prompt::Icon::Warning))
        return;
    // The state being replaced stays within reach: restoring the wrong copy can be undone.
    DatabaseBackup backup(m_context.db, m_context.clock);
    QString error;
    // makeDated returns the path of the new copy, or an empty path with error set on failure; no
    // restore happens without that copy.
    const QString current = backup.makeDated(&error);
    if (current.isEmpty()) {
        m_context.prompt.error(QStringLiteral("无法备份当前的数据，没有恢复：") + error);
        return;
    }
    // After a failed restoreFrom, the message says the data is unchanged, and the dated copy stays
    // on disk.
    if (!backup.restoreFrom(path, &error)) {
        m_context.prompt.error(QStringLiteral("恢复失败，数据没有改变：") + error);
        return;
    }
    m_context.prompt.info(QStringLiteral("数据库已恢复。恢复前的数据已备份到：") +
                          QDir::toNativeSeparators(current) + QStringLiteral("\n程序将重新启动。"));
    emit restored();
}
