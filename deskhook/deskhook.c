/* The desktop double-click library.
 *
 * A detector thread with an X connection of its own watches XInput2 raw button presses on the
 * root window. A left double-click (the desktop's double-click time and distance) over the bare
 * desktop hands the ring window the hot-key message, exactly as the real hot key does but with
 * lParam 0, so the ring tells the two apart.
 *
 * The hot-key message, shared with the ring window: an X ClientMessage sent with XSendEvent
 * (propagate False, event mask NoEventMask) to the ring window, format 32,
 *   message_type = the atom "KRLHOTKEY",
 *   data.l[0]    = the hot-key identifier (that same atom's value),
 *   data.l[1]    = lParam: 0 from this library, non-zero from a real key press,
 *   data.l[2]    = the X server time of the click (for focus requests), or 0.
 *
 * Double-click time and distance come from the XSETTINGS manager (Net/DoubleClickTime,
 * Net/DoubleClickDistance) when one runs at install time, else 400 ms and 5 pixels. Both
 * clicks must lie within the distance of each other on both axes. Any other button (the wheel
 * aside) or a click that is not over the bare desktop forgets the first click; a double-click
 * consumes both clicks, so a third click starts afresh. The clicks are only watched, not taken
 * away from the desktop: raw events cannot be swallowed.
 *
 * Exports (plain C):
 *   int HookDeskTop(unsigned long window)  1 installed; 0 refused (no XInput 2.1, no atom
 *                                          "KRLHOTKEY", no such window, no thread); -1 no X
 *                                          display. Installing again replaces the detector.
 *   int UnHookDeskTop(void)                1 when a detector was stopped, 0 when none ran.
 */
#define _GNU_SOURCE /* pipe2 */
#include "BareDesktop.h"
#include "XSettings.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define DESKHOOK_EXPORT __attribute__((visibility("default")))

enum {
    DefaultDoubleClickTime = 400,   /* ms */
    DefaultDoubleClickDistance = 5, /* pixels */
    MaxDoubleClickTime = 5000,
    MaxButtons = 256
};

typedef struct Detector {
    Display* dpy;
    Window root;
    Window target;
    Atom hotKey;
    int xiOpcode;
    DesktopAtoms atoms;
    unsigned int doubleClickTime;
    int doubleClickDistance;
    unsigned char buttonMap[MaxButtons];
    int buttonCount;
    int wake[2];
    pthread_t thread;
    /* the first click of a possible double-click */
    int havePress;
    uint32_t pressTime;
    int pressX, pressY;
} Detector;

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static Detector* g_detector;

/* Xlib's error handler is process-wide. Ours swallows errors of the connection the current
 * thread works on (windows vanish between requests) and hands every other error to the
 * handler that was there before. The library stays mapped once loaded (-z nodelete), so the
 * handler never dangles. */
static __thread Display* t_trapDisplay;
static __thread int t_trapped;
static XErrorHandler g_previousHandler;
static int g_handlerInstalled;

static int TrapErrors(Display* dpy, XErrorEvent* event) {
    if (dpy == t_trapDisplay) {
        t_trapped = 1;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(dpy, event) : 0;
}

static void InstallErrorHandler(void) {
    if (!g_handlerInstalled) {
        g_previousHandler = XSetErrorHandler(TrapErrors);
        g_handlerInstalled = 1;
    }
}

static void ReadDoubleClickSettings(Detector* d) {
    char selectionName[32];
    Atom selection, property, type = None;
    Window owner;
    int format = 0, value;
    unsigned long items = 0, after = 0;
    unsigned char* data = NULL;

    d->doubleClickTime = DefaultDoubleClickTime;
    d->doubleClickDistance = DefaultDoubleClickDistance;
    snprintf(selectionName, sizeof selectionName, "_XSETTINGS_S%d", DefaultScreen(d->dpy));
    selection = XInternAtom(d->dpy, selectionName, True);
    property = XInternAtom(d->dpy, "_XSETTINGS_SETTINGS", True);
    if (selection == None || property == None)
        return;
    owner = XGetSelectionOwner(d->dpy, selection);
    if (owner == None)
        return;
    if (XGetWindowProperty(d->dpy, owner, property, 0, 65536, False, property, &type, &format,
                           &items, &after, &data) == Success &&
        type == property && format == 8 && data) {
        if (XSettingsFindInt(data, items, "Net/DoubleClickTime", &value) && value > 0)
            d->doubleClickTime =
                value < MaxDoubleClickTime ? (unsigned int)value : MaxDoubleClickTime;
        if (XSettingsFindInt(data, items, "Net/DoubleClickDistance", &value) && value >= 0)
            d->doubleClickDistance = value;
    }
    if (data)
        XFree(data);
}

/* Raw events carry the physical button; the pointer mapping makes it the logical one, so a
 * left-handed mapping double-clicks with its primary button. */
static void ReadButtonMap(Detector* d) {
    d->buttonCount = XGetPointerMapping(d->dpy, d->buttonMap, MaxButtons);
}

static int LogicalButton(const Detector* d, int physical) {
    if (physical >= 1 && physical <= d->buttonCount)
        return d->buttonMap[physical - 1];
    return physical;
}

static void SendHotKey(Detector* d, uint32_t time) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = d->target;
    event.xclient.message_type = d->hotKey;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)d->hotKey;
    event.xclient.data.l[1] = 0;
    event.xclient.data.l[2] = (long)time;
    XSendEvent(d->dpy, d->target, False, NoEventMask, &event);
    XFlush(d->dpy);
}

static void OnButtonPress(Detector* d, int button, uint32_t time) {
    int x = 0, y = 0, bare;
    if (button >= 4 && button <= 7)
        return; /* wheel steps are no clicks */
    if (button != 1) {
        d->havePress = 0;
        return;
    }
    bare = PointerOverBareDesktop(d->dpy, d->root, &d->atoms, &x, &y);
    if (d->havePress && (uint32_t)(time - d->pressTime) <= d->doubleClickTime &&
        abs(x - d->pressX) <= d->doubleClickDistance &&
        abs(y - d->pressY) <= d->doubleClickDistance) {
        d->havePress = 0;
        if (bare)
            SendHotKey(d, time);
        return;
    }
    d->havePress = bare;
    d->pressTime = time;
    d->pressX = x;
    d->pressY = y;
}

static void HandleEvent(Detector* d, XEvent* event) {
    if (event->type == MappingNotify) {
        XRefreshKeyboardMapping(&event->xmapping);
        if (event->xmapping.request == MappingPointer)
            ReadButtonMap(d);
        return;
    }
    if (event->type != GenericEvent || event->xcookie.extension != d->xiOpcode)
        return;
    if (!XGetEventData(d->dpy, &event->xcookie))
        return;
    if (event->xcookie.evtype == XI_RawButtonPress) {
        const XIRawEvent* raw = (const XIRawEvent*)event->xcookie.data;
        OnButtonPress(d, LogicalButton(d, raw->detail), (uint32_t)raw->time);
    }
    XFreeEventData(d->dpy, &event->xcookie);
}

static void* DetectorMain(void* arg) {
    Detector* d = (Detector*)arg;
    struct pollfd fds[2];
    t_trapDisplay = d->dpy;
    fds[0].fd = ConnectionNumber(d->dpy);
    fds[0].events = POLLIN;
    fds[1].fd = d->wake[0];
    fds[1].events = POLLIN;
    for (;;) {
        while (XPending(d->dpy)) {
            XEvent event;
            XNextEvent(d->dpy, &event);
            HandleEvent(d, &event);
        }
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break; /* asked to stop */
    }
    t_trapDisplay = NULL;
    return NULL;
}

static void FreeDetector(Detector* d) {
    if (d->wake[0] >= 0)
        close(d->wake[0]);
    if (d->wake[1] >= 0)
        close(d->wake[1]);
    if (d->dpy)
        XCloseDisplay(d->dpy);
    free(d);
}

static void StopDetector(Detector* d) {
    const char byte = 0;
    ssize_t written;
    do
        written = write(d->wake[1], &byte, 1);
    while (written < 0 && errno == EINTR);
    pthread_join(d->thread, NULL);
    FreeDetector(d);
}

/* Everything the detector needs is set up here, on the caller's thread, so failures are
 * reported to the caller; the thread starts only with a complete state. */
static int SetUp(Detector* d, unsigned long window) {
    int event, error, major = 2, minor = 2;
    XWindowAttributes attributes;
    XIEventMask mask;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)];

    if (!XQueryExtension(d->dpy, "XInputExtension", &d->xiOpcode, &event, &error))
        return 0;
    if (XIQueryVersion(d->dpy, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1))
        return 0; /* raw events reach every client only from 2.1 on */

    /* The ring window created the atom when it started; it is looked up, never made. */
    d->hotKey = XInternAtom(d->dpy, "KRLHOTKEY", True);
    if (d->hotKey == None)
        return 0;
    if (window == 0 || !XGetWindowAttributes(d->dpy, (Window)window, &attributes) || t_trapped)
        return 0;
    d->target = (Window)window;

    DesktopAtomsInit(d->dpy, &d->atoms);
    ReadDoubleClickSettings(d);
    ReadButtonMap(d);

    memset(bits, 0, sizeof bits);
    XISetMask(bits, XI_RawButtonPress);
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    XISelectEvents(d->dpy, d->root, &mask, 1);
    XSync(d->dpy, False);
    if (t_trapped)
        return 0;
    return pipe2(d->wake, O_CLOEXEC | O_NONBLOCK) == 0;
}

static int StartDetector(unsigned long window, Detector** out) {
    sigset_t all, previous;
    int result;
    Detector* d = (Detector*)calloc(1, sizeof *d);
    if (!d)
        return 0;
    d->wake[0] = d->wake[1] = -1;
    d->dpy = XOpenDisplay(NULL);
    if (!d->dpy) {
        FreeDetector(d);
        return -1;
    }
    d->root = DefaultRootWindow(d->dpy);

    InstallErrorHandler();
    t_trapDisplay = d->dpy;
    t_trapped = 0;
    result = SetUp(d, window);
    t_trapDisplay = NULL;
    if (!result) {
        FreeDetector(d);
        return 0;
    }

    /* Signals stay with the application's threads. */
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    result = pthread_create(&d->thread, NULL, DetectorMain, d);
    pthread_sigmask(SIG_SETMASK, &previous, NULL);
    if (result != 0) {
        FreeDetector(d);
        return 0;
    }
    *out = d;
    return 1;
}

DESKHOOK_EXPORT int HookDeskTop(unsigned long window) {
    int result;
    pthread_mutex_lock(&g_lock);
    /* A second install replaces the first rather than leaving it running unreachable. */
    if (g_detector) {
        StopDetector(g_detector);
        g_detector = NULL;
    }
    result = StartDetector(window, &g_detector);
    pthread_mutex_unlock(&g_lock);
    return result;
}

DESKHOOK_EXPORT int UnHookDeskTop(void) {
    int removed = 0;
    pthread_mutex_lock(&g_lock);
    if (g_detector) {
        StopDetector(g_detector);
        g_detector = NULL;
        removed = 1;
    }
    pthread_mutex_unlock(&g_lock);
    return removed;
}
