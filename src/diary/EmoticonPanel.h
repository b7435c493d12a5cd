#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

// The small pictures that 插入表情 offers, read from the folder emoticons/ of the data folder.
// A click on one hands it on.
class EmoticonPanel : public QWidget
{
    Q_OBJECT

public:
    EmoticonPanel(const QString& folder, QWidget* parent = nullptr);

    int count() const;
    // Hands on the picture of that row, as a click on it does.
    void pick(int row);

signals:
    void picked(const QImage& picture);

private:
    QListWidget* m_list;
    QLabel* m_problem;
};
