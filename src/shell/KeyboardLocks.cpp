#include "shell/KeyboardLocks.h"

#include <QGuiApplication>

// The X11 headers define macros (None, Bool, Status...) that clash with Qt's
// names, so they come after every Qt header.
#include <X11/XKBlib.h>

namespace {

bool indicator(Display *display, const char *name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}

} // namespace

KeyboardLocks KeyboardLocks::current()
{
    KeyboardLocks locks;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return locks;
    locks.known = true;
    locks.capsLock = indicator(display, "Caps Lock");
    locks.numLock = indicator(display, "Num Lock");
    return locks;
}
