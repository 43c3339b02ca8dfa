#pragma once

// Registers the windows of the accounts and parties with the window
// registry.
void registerAccountsWindows();
