#pragma once

// Registers the voucher windows.
void registerVouchersWindows();
