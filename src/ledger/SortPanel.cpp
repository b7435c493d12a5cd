/*
 * Edits and stores the ledger's sort order as SortSpec::keyCount keys, each a field box and a
 * direction box. On each user choice, sort() rebuilds a SortSpec from every box and stores only
 * the changed key's field or direction. If storing fails, notStored is emitted first; sortChanged
 * is emitted either way. loadSettings() and reset() select boxes by exact text.
 */
#include "ledger/SortPanel.h"

#include "common/NoWheelComboBox.h"
#include "data/Settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

SortPanel::SortPanel(Settings& settings, QWidget* parent) : QFrame(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("sortPanel"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 3, 3);
    const QPixmap keyIcon = style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16);
    for (int i = 0; i < SortSpec::keyCount; ++i) {
        auto* icon = new QLabel(this);
        icon->setPixmap(keyIcon);
        auto* field = new NoWheelComboBox(this);
        // Object names count from 1: sortField1, sortDirection1, and so on.
        field->setObjectName(QStringLiteral("sortField%1").arg(i + 1));
        field->addItems(SortSpec::fieldCaptions());
        field->setMinimumContentsLength(5);
        auto* direction = new NoWheelComboBox(this);
        direction->setObjectName(QStringLiteral("sortDirection%1").arg(i + 1));
        direction->addItems(SortSpec::directionCaptions());
        layout->addWidget(icon);
        layout->addWidget(field);
        layout->addWidget(direction);
        layout->addSpacing(8);
        m_fields[i] = field;
        m_directions[i] = direction;

        // activated fires only on a user's choice, so selections made in code through selectText()
        // store nothing. sortChanged follows even a refused store, so the view always matches the
        // boxes.
        connect(field, &QComboBox::activated, this, [this, i] {
            if (!sort().saveField(m_settings, i))
                emit notStored();
            emit sortChanged();
        });
        connect(direction, &QComboBox::activated, this, [this, i] {
            if (!sort().saveDirection(m_settings, i))
                emit notStored();
            emit sortChanged();
        });
    }
    auto* resetButton = new QPushButton(QStringLiteral("重设"), this);
    resetButton->setObjectName(QStringLiteral("sortReset"));
    connect(resetButton, &QPushButton::clicked, this, &SortPanel::reset);
    layout->addWidget(resetButton);
    layout->addStretch();
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("sortClose"));
    close->setToolTip(QStringLiteral("关闭"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &SortPanel::closeRequested);
    layout->addWidget(close, 0, Qt::AlignTop);
}

void SortPanel::loadSettings()
{
    SortSpec stored;
    stored.load(m_settings);
    for (int i = 0; i < SortSpec::keyCount; ++i) {
        selectText(m_fields[i], stored.key(i).field);
        selectText(m_directions[i], stored.key(i).direction);
    }
}

void SortPanel::selectText(NoWheelComboBox* box, const QString& text)
{
    // findText returns −1 when no item matches both exactly and case-sensitively, and index −1
    // clears the box's selection. For example, a stored text that differs only in case leaves the
    // box empty.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

SortSpec SortPanel::sort() const
{
    SortSpec spec;
    for (int i = 0; i < SortSpec::keyCount; ++i) {
        // A box without a selection shows no text, so its key adds no field or no direction.
        spec.setField(i, m_fields[i]->currentIndex() >= 0 ? m_fields[i]->currentText() : QString());
        spec.setDirection(i,
                          m_directions[i]->currentIndex() >= 0 ? m_directions[i]->currentText() : QString());
    }
    return spec;
}

void SortPanel::reset()
{
    SortSpec spec;
    // The settings are reset first, then the boxes show the reset spec's keys. The boxes and
    // sortChanged follow even when the store fails.
    if (!spec.reset(m_settings))
        emit notStored();
    for (int i = 0; i < SortSpec::keyCount; ++i) {
        selectText(m_fields[i], spec.key(i).field);
        selectText(m_directions[i], spec.key(i).direction);
    }
    emit sortChanged();
}
