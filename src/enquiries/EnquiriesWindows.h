#pragma once

// Registers the enquiry windows with the window registry, each made anew at
// every opening.
void registerEnquiriesWindows();
