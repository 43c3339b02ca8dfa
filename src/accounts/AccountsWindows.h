#pragma once

struct AppState;

// Registers the windows of the accounts and parties with the window
// registry; they work on `state` (tests give their own).
void registerAccountsWindows(AppState &state);
// The same, on the program's own state.
void registerAccountsWindows();
