#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// Runs a handler when a widget receives an event of one type, for the events
// that Qt offers no signal for (pointer movement, losing the focus). The event
// goes on to the widget as usual. Owned by the widget.
class EventHook : public QObject {
public:
    EventHook(QWidget *widget, QEvent::Type type, std::function<void(QEvent *)> handler)
        : QObject(widget), m_type(type), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_handler(event);
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void(QEvent *)> m_handler;
};
