#pragma once

// Registers the windows of purchasing and production with the window
// registry.
void registerPurchasingWindows();
