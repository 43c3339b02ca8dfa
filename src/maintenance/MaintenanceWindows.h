#pragma once

// Registers the windows of data maintenance with the window registry.
void registerMaintenanceWindows();
