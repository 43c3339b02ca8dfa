#pragma once

// Registers the stock report windows by name.
void registerEnquiriesWindows();
