#pragma once

#include <QGroupBox>

class DataGrid;
class Prompt;

// A titled group with "增加" and "删除" above a grid whose rows are changed by a double click, as
// the administration windows list users and account books. The controls are named after the kind
// of row: add<Kind>Button, delete<Kind>Button and <kind>Grid.
class GridEditGroup : public QGroupBox
{
    Q_OBJECT
public:
    GridEditGroup(const QString& title, const QString& kind, Prompt& prompt, QWidget* parent);

    DataGrid* grid() const { return m_grid; }

signals:
    void addClicked();
    void deleteClicked();

private:
    DataGrid* m_grid = nullptr;
};
