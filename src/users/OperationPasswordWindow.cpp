/*
 * Edits the three operation passwords and their validity periods, one group for each entry of
 * rows, in the order entry, delete, modify. The widget arrays share the table's indexes, so index
 * i of m_passwords, m_periods and the arrays that save builds always means the same operation.
 * Periods come from the settings at the first showing only. Passwords are never shown back, and
 * their boxes are emptied on hide. save needs all three passwords, asks for confirmation and hands
 * the six values to the guard inside one transaction.
 */
#include "users/OperationPasswordWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Transaction.h"
#include "users/store/OperationGuard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// caption titles the group, name builds the object names, and periodKey is the settings key whose
// value loadPeriods looks up among the period texts.
struct Row
{
    const char* caption;
    const char* name;
    const char* periodKey;
};

const Row rows[3] = {
    {"录入操作", "entry", "lryxsj"},
    {"删除操作", "delete", "scyxsj"},
    {"修改操作", "modify", "xgyxsj"},
};

} // namespace

OperationPasswordWindow::OperationPasswordWindow(AppContext& context, OperationGuard& guard, QWidget* parent)
    : QDialog(parent), m_context(context), m_guard(guard)
{
    setObjectName(QStringLiteral("operationPasswordWindow"));
    setWindowTitle(QStringLiteral("设置密码"));
    setFixedSize(387, 203);

    // The same texts are searched with findText when the stored periods are loaded.
    const QStringList periods{QStringLiteral("10秒"), QStringLiteral("1分钟"), QStringLiteral("10分钟"),
                              QStringLiteral("30分钟"), QStringLiteral("60分钟")};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(4);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const QString name = QString::fromUtf8(rows[i].name);
        auto* group = new QGroupBox(QString::fromUtf8(rows[i].caption), this);
        auto* line = new QHBoxLayout(group);
        line->setContentsMargins(8, 2, 8, 4);
        m_passwords[i] = new QLineEdit(group);
        m_passwords[i]->setObjectName(name + QStringLiteral("Password"));
        m_passwords[i]->setEchoMode(QLineEdit::Password);
        m_periods[i] = new NoWheelComboBox(group);
        m_periods[i]->setObjectName(name + QStringLiteral("Period"));
        m_periods[i]->addItems(periods);
        // No period is selected until loadPeriods runs.
        m_periods[i]->setCurrentIndex(-1);
        line->addWidget(new QLabel(QStringLiteral("密码："), group));
        line->addWidget(m_passwords[i], 1);
        line->addSpacing(10);
        line->addWidget(new QLabel(QStringLiteral("有效时间："), group));
        line->addWidget(m_periods[i]);
        layout->addWidget(group);
    }
    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &OperationPasswordWindow::save);
}

void OperationPasswordWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Periods load once; later showings keep whatever the boxes show, including choices that were
    // never saved.
    if (m_loaded)
        return;
    m_loaded = true;
    loadPeriods();
}

void OperationPasswordWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The passwords are stored as digests; what was typed has no use once the window is gone.
    for (QLineEdit* password : m_passwords)
        password->clear();
}

void OperationPasswordWindow::loadPeriods()
{
    for (size_t i = 0; i < std::size(rows); ++i)
        m_periods[i]->setCurrentIndex(
            m_periods[i]->findText(m_context.settings.value(QString::fromUtf8(rows[i].periodKey))));
}

void OperationPasswordWindow::save()
{
    std::array<QString, 3> passwords;
    std::array<QString, 3> periods;
    for (size_t i = 0; i < std::size(rows); ++i) {
        passwords[i] = m_passwords[i]->text().trimmed();
        periods[i] = m_periods[i]->currentText();
        // Any empty password stops the save before anything is asked; periods are not checked, so
        // a box with no selection passes on empty text.
        if (passwords[i].isEmpty()) {
            m_context.prompt.error(QStringLiteral("密码不能为空"));
            return;
        }
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要保存修改吗？"), Prompt::Icon::Warning))
        return;
    // Six settings that belong together: all are saved or none.
    Transaction transaction(m_context.db);
    // Commit is tried only after savePasswords succeeds; either failure shows the database's last
    // error.
    if (!m_guard.savePasswords(passwords, periods) || !transaction.commit()) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    m_context.prompt.info(QStringLiteral("修改成功"));
}
