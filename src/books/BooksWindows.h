#pragma once

// Registers the ledgers' and books' windows.
void registerBooksWindows();
