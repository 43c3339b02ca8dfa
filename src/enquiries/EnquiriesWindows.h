#pragma once

// Registers the enquiry windows (each made anew at every opening) and the
// stock report windows with the window registry.
void registerEnquiriesWindows();
