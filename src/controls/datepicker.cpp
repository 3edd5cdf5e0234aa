#include "controls/datepicker.h"

#include "common/clock.h"
#include "common/locale.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
    , m_time(0, 0)
{
    setCalendarPopup(true);
    setDisplayFormat(kx::common::locale().shortDateFormat);
    // Every day a log or a reminder may carry, as far as QDateEdit reaches:
    // its own lower bound of 1752 and its default day of 2000-01-01 are no use here.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    setDate(kx::common::today());
    // Room for the longest day text of the format plus the drop-down button.
    const QString widest = QDate(2888, 12, 28).toString(displayFormat());
    setMinimumWidth(fontMetrics().horizontalAdvance(widest) + 48);
    lineEdit()->installEventFilter(this);
}

QDateTime DatePicker::value() const
{
    return QDateTime(date(), m_time);
}

void DatePicker::setValue(const QDateTime &value)
{
    setDate(value.date());
    m_time = value.time().isValid() ? value.time() : QTime(0, 0);
}

void DatePicker::setValue(const QDate &day)
{
    setDate(day);
    m_time = QTime(0, 0);
}

// Entered from the keyboard or by the program, the picker starts at its first
// field, so a whole day can be typed in reading order each time; a click keeps
// Qt's choice of the field under the pointer.
void DatePicker::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason) {
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
}

// A click into the year, the month or the day selects that part, so the digits
// typed next replace it; with only a cursor in it they would make the part
// too long and be refused. A drag keeps the text it selected.
bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QDateEdit::eventFilter(watched, event);
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isEnabled() && !isReadOnly()
        && !lineEdit()->hasSelectedText() && currentSection() != QDateTimeEdit::NoSection)
        setSelectedSection(currentSection());
    return handled;
}
