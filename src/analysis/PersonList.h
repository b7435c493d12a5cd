#pragma once

#include "ledger/ListComboBox.h"

#include <functional>

struct AppContext;

// The person selector of the charts and reports pages: "全部人员" first, then the people of the
// chosen book, read afresh each time the list drops down.
class PersonList : public ListComboBox
{
    Q_OBJECT
public:
    PersonList(AppContext& context, std::function<int()> bookId, QWidget* parent = nullptr);

    // Only "全部人员" is left, and chosen.
    void reset();
    // Reads the book's people again; the person shown stays chosen while the book still has him.
    void refill();
    // The chosen person; empty for everyone.
    QString person() const;

private:
    AppContext& m_context;
    std::function<int()> m_bookId;
};
