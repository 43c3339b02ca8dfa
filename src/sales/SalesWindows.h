#pragma once

// Registers the windows of the sale bill with the window registry.
void registerSalesWindows();
