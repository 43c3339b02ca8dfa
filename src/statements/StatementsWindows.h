#pragma once

// Registers the windows of the financial statements and the GST report with
// the window registry.
void registerStatementsWindows();
