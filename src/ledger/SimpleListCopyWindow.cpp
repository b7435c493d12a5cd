/*
 * Copies one fixed-key list (people, payment methods or notes) from a chosen source book into the
 * entry window's book. copyInto() sets the target and titles, refills the sources, empties the
 * shown values and runs the window modally.
 */
#include "ledger/SimpleListCopyWindow.h"

#include "common/NoWheelComboBox.h"
#include "ledger/LookupListInfo.h"

#include <QGroupBox>
#include <QListWidget>

SimpleListCopyWindow::SimpleListCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent)
    : ValueCopyWindow(context, entry, QStringLiteral("拷贝全部"), QStringLiteral("拷贝所选"), parent)
{
    setObjectName(QStringLiteral("listCopyWindow"));
    connect(m_source, &QComboBox::activated, this, &SimpleListCopyWindow::onSourceChosen);
}

void SimpleListCopyWindow::copyInto(int list)
{
    const LookupListInfo& info = LookupListInfo::of(list);
    setTarget(list, info.fixedKey);
    setWindowTitle(QStringLiteral("拷贝") + info.groupTitle);
    m_group->setTitle(info.groupTitle);
    refillSources();
    m_values->clear();
    exec();
}

void SimpleListCopyWindow::onSourceChosen()
{
    // activated fires only on a user's choice, so the values appear only once a source is picked.
    showValues(m_lists.load(m_key, sourceBookId()));
}
