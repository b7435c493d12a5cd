/*
 * Fills a person selector from the records of whichever book the bookId callback names when the
 * list drops down. reset leaves only the everyone entry, and person() returns that entry as an
 * empty name, which Owner reads as every person of the book.
 */
#include "analysis/PersonList.h"

#include "analysis/store/AnalysisStore.h"
#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"

namespace {
const QString everyone = QStringLiteral("全部人员");
}

PersonList::PersonList(AppContext& context, std::function<int()> bookId, QWidget* parent)
    : ListComboBox(parent), m_context(context), m_bookId(std::move(bookId))
{
    connect(this, &ListComboBox::aboutToDropDown, this, &PersonList::refill);
}

void PersonList::reset()
{
    clear();
    addItem(everyone);
}

void PersonList::refill()
{
    const QString shown = currentText();
    reset();
    const auto people = AnalysisStore(m_context.db).people(m_bookId());
    if (!people) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    addItems(*people);
    // findText gives -1 when the person shown is not in this book, and qMax turns that into index
    // 0, which is everyone.
    setCurrentIndex(qMax(0, findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive)));
}

QString PersonList::person() const
{
    const QString person = currentText();
    return person == everyone ? QString() : person;
}
