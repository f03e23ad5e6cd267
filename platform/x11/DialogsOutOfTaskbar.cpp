#include "platform/x11/DialogsOutOfTaskbar.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include "platform/x11/XConnection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

// The Motif hints as Qt wrote them at creation, less minimise and maximise. A window without
// the functions flag, or with MWM_FUNC_ALL (whose bits then mean "all but"), gets the ones a
// dialog needs.
void DropMinimiseAndMaximise(const XConnection& x, xcb_window_t win) {
    xcb_connection_t* c = x.connection();
    enum : uint32_t {
        FlagFunctions = 1,
        FlagDecorations = 2,
        FuncAll = 1,
        FuncResize = 2,
        FuncMove = 4,
        FuncMinimize = 8,
        FuncMaximize = 16,
        FuncClose = 32,
        DecorMinimize = 32,
        DecorMaximize = 64,
    };
    const xcb_atom_t motif = x.motifWmHints();
    if (motif == XCB_ATOM_NONE)
        return;
    uint32_t hints[5] = {0, 0, 0, 0, 0}; // flags, functions, decorations, input mode, status
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, win, motif, motif, 0, 5), nullptr);
    if (r && r->format == 32)
        memcpy(hints, xcb_get_property_value(r),
               std::min<size_t>(sizeof hints, size_t(xcb_get_property_value_length(r))));
    free(r);
    if (!(hints[0] & FlagFunctions) || (hints[1] & FuncAll))
        hints[1] = FuncResize | FuncMove | FuncClose;
    hints[0] |= FlagFunctions;
    hints[1] &= ~uint32_t(FuncMinimize | FuncMaximize);
    if (hints[0] & FlagDecorations)
        hints[2] &= ~uint32_t(DecorMinimize | DecorMaximize);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, motif, motif, 32, 5, hints);
}

QPointer<QWidget>& DialogOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

class DialogShowFilter : public QObject {
public:
    using QObject::QObject;

    // The show event comes before the window is mapped.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            const XConnection* x = XConnection::app();
            if (x && dialog && dialog->isWindow() && dialog->internalWinId()) {
                const auto win = xcb_window_t(dialog->internalWinId());
                MarkSkipTaskbar(*x, win);
                DropMinimiseAndMaximise(*x, win);
                // Qt writes WM_TRANSIENT_FOR from the transient parent when it maps the window.
                QWidget* owner = DialogOwner();
                QWindow* window = dialog->windowHandle();
                if (owner && owner != dialog && window && !window->transientParent() &&
                    owner->windowHandle())
                    window->setTransientParent(owner->windowHandle());
            }
        }
        return false;
    }
};

} // namespace

void SetDialogOwner(QWidget* owner) {
    DialogOwner() = owner;
}

void KeepDialogsOutOfTaskbar(QApplication& app) {
    if (!XConnection::app())
        return; // no X server (offscreen tests): there is no task bar either
    app.installEventFilter(new DialogShowFilter(&app));
}

} // namespace platform
