#pragma once

// Adds every subsystem's windows to the window registry, before the main
// window builds its menus; a menu item whose window is not registered stays
// disabled. The program and the tests that open every window call it.
void registerProgramWindows();
