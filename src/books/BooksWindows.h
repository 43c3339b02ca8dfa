#pragma once

// Registers the windows of the ledgers, books and day book.
void registerBooksWindows();
