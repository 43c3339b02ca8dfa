#pragma once

// Registers the windows of wholesale, sale orders and sale returns.
void registerWholesaleWindows();
