#pragma once

// Registers the windows of the item and stock masters with the window
// registry.
void registerMastersWindows();
