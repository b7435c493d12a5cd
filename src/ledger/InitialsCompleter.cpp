/*
 * Adds a popup of pinyin-initial matches to an editable combo box. Each edit of the box's line
 * edit recomputes the offers from the box's current items through matches(). The offers are shown
 * under the field with the first row current, or the popup is hidden when nothing matches.
 * Choosing an offer, by a click or through the Enter and Tab handling in eventFilter, puts the
 * value into the box's edit text.
 */
#include "ledger/InitialsCompleter.h"

#include "ledger/PinyinTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

InitialsCompleter::InitialsCompleter(QComboBox* box, QObject* parent)
    : QObject(parent), m_box(box), m_completer(new QCompleter(this)), m_offers(new QStringListModel(this))
{
    m_completer->setModel(m_offers);
    // UnfilteredPopupCompletion shows the model exactly as given, so all the filtering happens in
    // matches() and not in the completer's own prefix matching.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(box->lineEdit());
    m_completer->popup()->setObjectName(QStringLiteral("initialsPopup"));
    // Installed after the completer's own filter, so it sees the keys first.
    m_completer->popup()->installEventFilter(this);
    // textEdited fires only for typing, so the text set by take() does not open the popup again.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, &InitialsCompleter::offer);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, &InitialsCompleter::take);
}

QStringList InitialsCompleter::matches(const QStringList& values, const QString& typed)
{
    QStringList found;
    // Empty input offers nothing. Any character that is not an ASCII letter or digit also ends the
    // search, so typing Chinese or punctuation never opens the popup.
    if (typed.isEmpty())
        return found;
    for (const QChar c : typed) {
        if (c.unicode() >= 128 || !c.isLetterOrNumber())
            return found;
    }
    for (const QString& value : values) {
        // The plain prefix test ignores case, so a value starting with the typed letters in any
        // case is skipped even when its initials match too.
        if (!value.startsWith(typed, Qt::CaseInsensitive) && PinyinTable::startsWith(value, typed))
            found.append(value);
    }
    return found;
}

void InitialsCompleter::offer(const QString& typed)
{
    QStringList values;
    // The offers come from the box's items at the moment of typing, so they follow any refill of
    // its list.
    for (int i = 0; i < m_box->count(); ++i)
        values.append(m_box->itemText(i));
    const QStringList found = matches(values, typed);
    m_offers->setStringList(found);
    if (found.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
    QAbstractItemView* popup = m_completer->popup();
    // The first offer is made current so that Enter or Tab takes it without an arrow key.
    popup->setCurrentIndex(popup->model()->index(0, 0));
}

void InitialsCompleter::take(const QString& value)
{
    // As if chosen from the drop-down: the field looks the value up in its list.
    m_box->setEditText(value);
}

bool InitialsCompleter::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* popup = m_completer->popup();
    // Only key presses on the visible popup are handled here; everything else gets the default
    // handling.
    if (watched != popup || event->type() != QEvent::KeyPress || !popup->isVisible())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Tab counts only without modifiers, so Shift+Tab keeps its usual meaning.
    const bool tab = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
    if (!enter && !tab)
        return QObject::eventFilter(watched, event);
    // The current row is read before hide(); an invalid index takes nothing, but the popup still
    // closes.
    const QModelIndex chosen = popup->currentIndex();
    popup->hide();
    if (chosen.isValid())
        take(chosen.data().toString());
    // Enter only takes the value; Tab goes on to the completer, which hands it to the field, and
    // the focus moves on.
    return enter;
}
