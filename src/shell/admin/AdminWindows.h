#pragma once

// Registers the administration windows with the window registry under their
// form names: FrmNewUser, FrmChangePass, FrmDeleteUser, FrmCompanyInfo, FrmTC,
// frmFinancialYear, FrmBackFile, frmAbout, frmAbout1 and frmHelp. They work on
// appState(). A new background picture is announced by
// BackgroundPicture::instance()'s changed() signal.
void registerAdminWindows();
