#pragma once

#include <QDate>
#include <QDateEdit>
#include <QDateTime>

// A date picker showing the day in the locale's short date format, with a
// calendar drop-down. It keeps the time of day it was set to, so a value set
// to "now" reads back with its time; the user changes only the day.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDateTime value() const;
    QDate day() const { return date(); }
    void setValue(const QDateTime &value);
    void setValue(const QDate &day);

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTime m_time;
};
