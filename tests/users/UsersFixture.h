#pragma once

#include "ServicesFixture.h"
#include "UserTyping.h"
#include "data/grid/DataGrid.h"
#include "users/store/OperationGuard.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

// One program run's services over a fresh database, the administrator logged in.
class UsersFixture : public ServicesFixture
{
public:
    UsersFixture() : guard(settings)
    {
        session.userName = QStringLiteral("admin");
        session.displayName = Session::administratorName();
    }

    OperationGuard guard;
};

namespace UserSteps {

// Replaces a field's text as the user would.
inline void type(QLineEdit* field, const QString& text)
{
    UserTyping::replaceText(field, text);
}

inline void type(QWidget* window, const char* field, const QString& text)
{
    type(window->findChild<QLineEdit*>(QString::fromUtf8(field)), text);
}

inline void click(QWidget* window, const char* button)
{
    QTest::mouseClick(window->findChild<QAbstractButton*>(QString::fromUtf8(button)), Qt::LeftButton);
}

// "cell|cell" of every row a grid shows, in the order of its visible columns.
inline QStringList gridRows(DataGrid* grid)
{
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column : grid->visibleColumns())
            cells.append(grid->cellText(row, column));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

inline QPoint rowCentre(DataGrid* grid, int row)
{
    return grid->visualRect(grid->model()->index(row, grid->visibleColumns().first())).center();
}

// As a mouse does it: a press and release, then the double-click press.
inline void doubleClickRow(DataGrid* grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(grid, row));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(grid, row));
}

} // namespace UserSteps
