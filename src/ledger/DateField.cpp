/*
 * A line edit whose m_date is the real value, shown in the locale's short format. Typed text is
 * only a draft until settle parses it, on Enter, on losing focus or before the calendar opens.
 * Success goes through setDate; failure paints the text red and emits refused, with m_date
 * unchanged. A pick in the calendar popup also ends in setDate.
 */
#include "ledger/DateField.h"

#include "data/Clock.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

namespace {

// QDate's constructor takes any numbers but gives an invalid date for impossible ones, so
// 2026-02-30 becomes no value here.
std::optional<QDate> validDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

DateField::DateField(const Clock& clock, QWidget* parent) : QLineEdit(parent), m_clock(clock)
{
    setToolTip(QStringLiteral("可输入 2026/12/5、2026-12-5、2026.12.5、20261205、12/5（今年）或 5（本月）；"
                              "Alt+↓ 打开日历"));
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("dateCalendarAction"));
    connect(pick, &QAction::triggered, this, &DateField::showCalendar);
    connect(this, &QLineEdit::textEdited, this, [this] { paintRefused(false); });
    connect(this, &QLineEdit::returnPressed, this, &DateField::settle);
}

std::optional<QDate> DateField::parse(const QString& text, const QDate& today)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression eightDigits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // The backreference \2 requires the same separator twice, so 2026/12-5 is refused.
    static const QRegularExpression full(QStringLiteral("^(\\d{4})([/.-])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})$"));
    static const QRegularExpression day(QStringLiteral("^\\d{1,2}$"));
    // Eight digits split 4-2-2: 20261205 gives 2026-12-05.
    QRegularExpressionMatch m = eightDigits.match(trimmed);
    if (m.hasMatch())
        return validDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = full.match(trimmed);
    if (m.hasMatch())
        return validDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    m = monthDay.match(trimmed);
    if (m.hasMatch())
        return validDate(today.year(), m.captured(1).toInt(), m.captured(2).toInt());
    // A lone day takes today's year and month: during March 2026, "31" gives 2026-03-31 and "32"
    // gives none.
    if (day.match(trimmed).hasMatch())
        return validDate(today.year(), today.month(), trimmed.toInt());
    return std::nullopt;
}

void DateField::setDate(const QDate& date)
{
    // changed is taken before the assignment, so dateChanged fires only on a real change, while
    // settled fires every time to end any refusal.
    const bool changed = date != m_date;
    m_date = date;
    setText(shownText());
    paintRefused(false);
    emit settled();
    if (changed)
        emit dateChanged(date);
}

bool DateField::settle()
{
    // Text that still matches the shown date needs no parsing and leaves m_date as it is.
    if (text() == shownText())
        return true;
    const std::optional<QDate> typed = parse(text(), m_clock.today());
    if (!typed) {
        paintRefused(true);
        emit refused(refusal());
        return false;
    }
    setDate(*typed);
    return true;
}

QString DateField::refusal() const
{
    if (text() == shownText())
        return {};
    if (text().trimmed().isEmpty())
        return QStringLiteral("请输入日期");
    return QStringLiteral("日期无效：") + text().trimmed();
}

QString DateField::shownText() const
{
    // An invalid m_date, as before any setDate, gives an empty string, so an empty field then
    // counts as settled.
    return QLocale().toString(m_date, QLocale::ShortFormat);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const bool calendarKey = (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) ||
                             (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    if (calendarKey) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Settling after the base handler means leaving the field commits or refuses the typed text.
    settle();
}

void DateField::showCalendar()
{
    settle();
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("dateCalendarPopup"));
    calendar->setWindowFlags(Qt::Popup);
    // WA_DeleteOnClose frees each popup when it closes, so every opening builds a new one.
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(m_date);
    // activated covers Enter and double-click, clicked a single click; both set the date and close
    // the popup.
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate& date) {
        setDate(date);
        calendar->close();
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate& date) {
        setDate(date);
        calendar->close();
    });
    calendar->move(mapToGlobal(rect().bottomLeft()));
    calendar->show();
    calendar->setFocus();
}

void DateField::paintRefused(bool refused)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, refused ? QColor(Qt::red) : QColor(Qt::black));
    setPalette(palette);
}
