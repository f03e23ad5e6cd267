/* Whether the pointer is over the bare desktop. */
#pragma once

#include <X11/Xlib.h>

typedef struct DesktopAtoms {
    Atom wmState;       /* WM_STATE: set by the window manager on every client it manages */
    Atom wmWindowType;  /* _NET_WM_WINDOW_TYPE */
    Atom wmTypeDesktop; /* _NET_WM_WINDOW_TYPE_DESKTOP: a file manager's desktop window */
} DesktopAtoms;

void DesktopAtomsInit(Display* dpy, DesktopAtoms* atoms);

/* Stores the pointer position on root in *x, *y. Returns 1 when the pointer is over the bare
 * desktop: no window above the root at all, or the client under it is a desktop window.
 * Returns 0 over any other client, its frame, override-redirect popups, or another screen. */
int PointerOverBareDesktop(Display* dpy, Window root, const DesktopAtoms* atoms, int* x, int* y);
