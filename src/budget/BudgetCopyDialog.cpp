/*
 * A dialog that picks a stored month of the page's book and copies its lines onto the page's
 * period. copyInto fills the years, leaves none chosen, clears the months and runs modally.
 * Choosing a year lists that year's months through showMonths. copy confirms with the user, asks
 * BudgetStore::copyMonth to do the copy, and emits copied on success, leaving the dialog open for
 * further copies.
 */
#include "budget/BudgetCopyDialog.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

BudgetCopyDialog::BudgetCopyDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_store(context.db), m_years(new NoWheelComboBox(this)),
      m_months(new QListWidget(this)), m_copyButton(new QPushButton(QStringLiteral("复制"), this))
{
    setObjectName(QStringLiteral("budgetCopyDialog"));
    setWindowTitle(QStringLiteral("复制预算表"));
    m_years->setObjectName(QStringLiteral("yearCombo"));
    m_months->setObjectName(QStringLiteral("monthList"));
    m_months->setFixedSize(200, 220);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("年份"), this));
    yearRow->addWidget(m_years, 1);
    layout->addLayout(yearRow);
    layout->addWidget(new QLabel(QStringLiteral("预算表"), this));
    layout->addWidget(m_months);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_copyButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_years, &QComboBox::currentIndexChanged, this, &BudgetCopyDialog::showMonths);
    connect(m_copyButton, &QPushButton::clicked, this, &BudgetCopyDialog::copy);
}

void BudgetCopyDialog::copyInto(const BudgetPeriod& period)
{
    m_period = period;
    {
        // The blocker keeps the refilling from firing showMonths. Because no signal arrives, the
        // month list is cleared by hand below.
        const QSignalBlocker blocker(m_years);
        m_years->clear();
        for (int year : m_store.years(period.bookId))
            m_years->addItem(QStringLiteral("%1年").arg(year), year);
        // With no year current, the user must choose one before any month is listed.
        m_years->setCurrentIndex(-1);
    }
    m_months->clear();
    exec();
}

void BudgetCopyDialog::showMonths()
{
    m_months->clear();
    // An index of -1 follows a clear or the reset in copyInto; in that case the list is left
    // empty.
    if (m_years->currentIndex() < 0)
        return;
    for (int month : m_store.months(m_period.bookId, m_years->currentData().toInt())) {
        auto* entry = new QListWidgetItem(QStringLiteral("%1月预算表").arg(month), m_months);
        // The month number is kept in UserRole, so copy never has to parse the "%1月预算表" text.
        entry->setData(Qt::UserRole, month);
    }
}

void BudgetCopyDialog::copy()
{
    const QList<QListWidgetItem*> chosen = m_months->selectedItems();
    if (chosen.isEmpty()) {
        m_context.prompt.error(QStringLiteral("请先选择预算表"));
        return;
    }
    // Only the first selected entry is copied.
    const QListWidgetItem* entry = chosen.constFirst();
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要复制") + m_years->currentText() + entry->text() +
                                       QStringLiteral("吗？"),
                                   Prompt::Icon::Warning))
        return;
    // The source year and month come from the combo and the chosen entry, and the target comes
    // from the page's period. On failure the database's last error is shown and the dialog stays
    // open.
    if (!m_store.copyMonth(m_period.bookId, m_years->currentData().toInt(), entry->data(Qt::UserRole).toInt(),
                           m_period.year, m_period.month)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    emit copied();
    m_context.prompt.info(QStringLiteral("复制成功"));
}
