#include "platform/x11/DialogsOutOfTaskbar.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include "platform/x11/XConnection.h"

#include <cstdlib>

namespace platform {
namespace {

// Adds the two states to what the withdrawn window holds; Qt merges its own atoms into the
// property when it maps the window.
void MarkSkipTaskbar(const XConnection& x, xcb_window_t win) {
    xcb_connection_t* c = x.connection();
    const xcb_atom_t state = x.ewmh()._NET_WM_STATE;
    const xcb_atom_t wanted[] = {x.ewmh()._NET_WM_STATE_SKIP_TASKBAR,
                                 x.ewmh()._NET_WM_STATE_SKIP_PAGER};
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, win, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        atoms = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    for (const xcb_atom_t a : wanted)
        if (a != XCB_ATOM_NONE && !atoms.contains(a))
            atoms.push_back(a);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, state, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.constData());
}

class DialogShowFilter : public QObject {
public:
    using QObject::QObject;

    // The show event comes before the window is mapped.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            const XConnection* x = XConnection::app();
            if (x && dialog && dialog->isWindow() && dialog->internalWinId())
                MarkSkipTaskbar(*x, xcb_window_t(dialog->internalWinId()));
        }
        return false;
    }
};

} // namespace

void KeepDialogsOutOfTaskbar(QApplication& app) {
    if (!XConnection::app())
        return; // no X server (offscreen tests): there is no task bar either
    app.installEventFilter(new DialogShowFilter(&app));
}

} // namespace platform
