#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

class Clock;

// The date field of the record windows. Takes the forms people type: 2026/12/05, 2026-12-05,
// 2026.12.5 and 20261205; 12/05 or 12-5 in this year; 5 for a day of this month. On Enter or
// when the field is left it shows the whole date it understood; anything else is refused with a
// word, the text stays red for mending and the date stays what it was.
class DateField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateField(const Clock& clock, QWidget* parent = nullptr);

    // What a typed text means, with this year and month taken from today; none when it is no date.
    static std::optional<QDate> parse(const QString& text, const QDate& today);

    QDate date() const { return m_date; }
    // Shows the date; dateChanged() when it is another one.
    void setDate(const QDate& date);
    // Takes the typed text, if any. False, with refused(), when it is no date.
    bool settle();
    // Why the typed text was not taken; empty when the field shows its date.
    QString refusal() const;

signals:
    void dateChanged(const QDate& date);
    void refused(const QString& message);
    // The field shows its date again; a refusal is over.
    void settled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString shownText() const;
    void showCalendar();
    void paintRefused(bool refused);

    const Clock& m_clock;
    QDate m_date;
};
