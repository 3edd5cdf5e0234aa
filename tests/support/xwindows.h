#pragma once

// What other programs show on the X display: their mapped top-level windows
// with title and process id. Lets a test or a measurement see that another
// process has put up its main window or a message box.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct xcb_connection_t;

struct XWindow {
    quint32 id = 0;
    qint64 pid = 0;   // from _NET_WM_PID, 0 when not set
    QString title;
};

class XWindows {
public:
    XWindows();  // connects to $DISPLAY
    ~XWindows();
    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    // The top-level windows that are mapped now.
    QList<XWindow> mapped();
    // Polls until a mapped window fits, or the time is up.
    std::optional<XWindow> waitFor(const std::function<bool(const XWindow &)> &fits, int timeoutMs);

private:
    quint32 atom(const char *name);

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    quint32 m_pidAtom = 0;
    quint32 m_nameAtom = 0;
    quint32 m_utf8Atom = 0;
};
