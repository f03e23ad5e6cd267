#include "BareDesktop.h"

#include <X11/Xatom.h>

/* Windows can vanish between two requests; the caller's error trap swallows the BadWindow and
 * the failed request simply reads as "nothing there". */

enum { MaxDepth = 32 };

void DesktopAtomsInit(Display* dpy, DesktopAtoms* atoms) {
    atoms->wmState = XInternAtom(dpy, "WM_STATE", False);
    atoms->wmWindowType = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
    atoms->wmTypeDesktop = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
}

static int HasProperty(Display* dpy, Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = NULL;
    int status = XGetWindowProperty(dpy, w, property, 0, 0, False, AnyPropertyType, &type, &format,
                                    &items, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type != None;
}

static int IsDesktopWindow(Display* dpy, Window w, const DesktopAtoms* atoms) {
    Atom type = None;
    int format = 0, found = 0;
    unsigned long items = 0, after = 0, i;
    unsigned char* data = NULL;
    if (XGetWindowProperty(dpy, w, atoms->wmWindowType, 0, 64, False, XA_ATOM, &type, &format,
                           &items, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const Atom* types = (const Atom*)data; /* format 32 arrives as longs */
        for (i = 0; i < items && !found; ++i)
            found = types[i] == atoms->wmTypeDesktop;
    }
    if (data)
        XFree(data);
    return found;
}

int PointerOverBareDesktop(Display* dpy, Window root, const DesktopAtoms* atoms, int* x, int* y) {
    Window rootRet, child = None, top, client = None, w;
    int wx, wy, depth;
    unsigned int mask;

    if (!XQueryPointer(dpy, root, &rootRet, &child, x, y, &wx, &wy, &mask))
        return 0; /* on another screen */
    if (child == None)
        return 1; /* nothing but the root under the pointer */

    /* Follow the pointer down from the top-level window; the deepest window carrying WM_STATE
     * is the client under it. */
    top = child;
    for (w = child, depth = 0; w != None && depth < MaxDepth; ++depth) {
        Window next = None;
        int rx, ry;
        if (HasProperty(dpy, w, atoms->wmState))
            client = w;
        if (!XQueryPointer(dpy, w, &rootRet, &next, &rx, &ry, &wx, &wy, &mask))
            break;
        w = next;
    }
    /* No client on the way down: the pointer is on a window manager's frame (title bar,
     * border), a popup, the manager's own window, or a client while no window manager runs.
     * None of them is the desktop unless the top-level itself says so. */
    if (client == None)
        client = top;
    return IsDesktopWindow(dpy, client, atoms);
}
