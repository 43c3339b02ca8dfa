#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The shell's pictures, drawn in code: the program's icon, the side bar's
// icons, the main window's background picture and the login's pictures.
namespace ShellArt {

QIcon programIcon();
// The side-bar icon of that name ("user", "backup", "items", "ledger",
// "purchase", "sale", "payment", "receipt", "cash", "enquiry", "dayBook",
// "purchaseReport", "saleReport", "chart"); a plain square for any other.
QIcon sideBarIcon(const QString &name);
// The built-in background: 1343 x 677 pixels with the program's name.
QImage backgroundPicture();
// The login's picture at its right side.
QPixmap loginSidePicture(const QSize &size);

} // namespace ShellArt
