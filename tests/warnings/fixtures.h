#pragma once

// The reminder tests' record files, and a helper that acts on one of the
// program's own modal windows while the code under test waits in exec().

#include "reminderfiles.h"
#include "testhelpers.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace fx {

// Runs 'act' once on the first modal window of type W that comes up (polling
// every 10 ms while the object lives) and counts how many came up.
template <class W> class OnModal : public QObject {
public:
    explicit OnModal(std::function<void(W *)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            if (!w || w == m_last)
                return;
            m_last = w;
            ++m_count;
            m_act(w);
        });
        m_timer.start();
    }
    int count() const { return m_count; }
    bool waitFor(int n, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return m_count >= n; }, ms);
    }

private:
    std::function<void(W *)> m_act;
    QTimer m_timer;
    QPointer<W> m_last;
    int m_count = 0;
};

} // namespace fx
