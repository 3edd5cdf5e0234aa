/*
 * Connects to the X server as a client of its own and reports which children of the root window
 * are viewable, with their process id and title. The constructor resolves the atoms once, and
 * mapped() uses them in its property requests. waitFor() repeats mapped() and tests each fresh
 * snapshot, so without a connection it finds nothing and runs until its time is up. Replies are
 * malloc'd blocks that the code here frees itself.
 */
#include "support/xwindows.h"

#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

XWindows::XWindows()
{
    // A server whose last client just left resets and refuses connections
    // for a moment: try again for a while.
    xcb_connection_t *c = nullptr;
    // 100 attempts with 20 ms after each failure make about 2 s of waiting. xcb_connect returns an
    // object even when it fails, so that one must be disconnected too; the null then left in c
    // means that no attempt worked.
    for (int attempt = 0; attempt < 100; ++attempt) {
        c = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(c))
            break;
        xcb_disconnect(c);
        c = nullptr;
        QThread::msleep(20);
    }
    if (!c)
        return;
    m_connection = c;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    m_pidAtom = atom("_NET_WM_PID");
    m_nameAtom = atom("_NET_WM_NAME");
    m_utf8Atom = atom("UTF8_STRING");
}

XWindows::~XWindows()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 XWindows::atom(const char *name)
{
    // The 0 is only_if_exists: an atom nobody has used yet is created.
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
    const quint32 a = r ? r->atom : 0;
    std::free(r);
    return a;
}

QList<XWindow> XWindows::mapped()
{
    QList<XWindow> out;
    if (!m_connection)
        return out;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return out;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    for (int i = 0; i < n; ++i) {
        const xcb_window_t w = children[i];
        xcb_get_window_attributes_reply_t *attr =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, w), nullptr);
        const bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attr);
        if (!viewable)
            continue;
        XWindow win;
        win.id = w;
        if (xcb_get_property_reply_t *p = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, w, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr)) {
            if (xcb_get_property_value_length(p) == 4)
                win.pid = *static_cast<const quint32 *>(xcb_get_property_value(p));
            std::free(p);
        }
        // Lengths are requested in units of four bytes: 1 is a whole pid, 1024 cuts a title at
        // 4096 bytes.
        if (xcb_get_property_reply_t *p = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, w, m_nameAtom, m_utf8Atom, 0, 1024), nullptr)) {
            win.title = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(p)),
                                          xcb_get_property_value_length(p));
            std::free(p);
        }
        out.append(win);
    }
    std::free(tree);
    return out;
}

std::optional<XWindow> XWindows::waitFor(const std::function<bool(const XWindow &)> &fits, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Tests after the first look, so even a timeout of 0 gets one.
    do {
        for (const XWindow &w : mapped())
            if (fits(w))
                return w;
        QThread::msleep(2);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}
