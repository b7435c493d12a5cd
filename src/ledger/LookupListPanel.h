#pragma once

#include <QWidget>
#include <array>

class QCalendarWidget;
class QListWidget;

// The left half of the record windows: the month calendar in group "日期" and the five lookup
// list boxes RzListBox1 to RzListBox5, each in its group. A list box reports a right click or a
// double click together with its index (LookupListInfo::Index).
class LookupListPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 572;

    explicit LookupListPanel(QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QListWidget* listBox(int index) const { return m_lists.at(std::size_t(index)); }
    // The calendar, then the list boxes in their order: where Tab goes after the fields.
    QList<QWidget*> tabChain() const;

signals:
    void menuRequested(int index, const QPoint& globalPos);
    void doubleClicked(int index);

private:
    QCalendarWidget* m_calendar;
    std::array<QListWidget*, 5> m_lists{};
};
