#pragma once

// The state of the Caps Lock and Num Lock keys as the desktop keeps it. Known
// only on an X11 display; elsewhere both read as off and `known` is false.
struct KeyboardLocks
{
    bool known = false;
    bool capsLock = false;
    bool numLock = false;

    static KeyboardLocks current();
};
