#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

// Runs a handler when an object receives an event of one type, for the events
// that Qt offers no signal for (pointer movement, the focus coming or going,
// a key the widget would act on). Owned by the watched object.
class EventHook : public QObject {
public:
    // The handler returns true to keep the event from the object.
    EventHook(QObject *watched, QEvent::Type type, std::function<bool(QEvent *)> filter)
        : QObject(watched), m_type(type), m_filter(std::move(filter))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type && m_filter(event))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<bool(QEvent *)> m_filter;
};

namespace kx::controls {

// 'handler' sees each event of the type; the event goes on to the object as usual.
inline EventHook *onEvent(QObject *watched, QEvent::Type type, std::function<void(QEvent *)> handler)
{
    return new EventHook(watched, type, [handler = std::move(handler)](QEvent *event) {
        handler(event);
        return false;
    });
}

// 'filter' sees each event of the type and returns true to keep it from the object.
inline EventHook *filterEvent(QObject *watched, QEvent::Type type, std::function<bool(QEvent *)> filter)
{
    return new EventHook(watched, type, std::move(filter));
}

} // namespace kx::controls
