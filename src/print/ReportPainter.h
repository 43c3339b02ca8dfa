#pragma once

#include "core/Loaded.h"
#include "print/Report.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Puts a report on paper or into a PDF. The pages are the same wherever they
// go: the report sets the paper size and orientation of the device and
// measures from the paper's edge.
namespace Print {

struct LaidOutPage;

int pageCount(const Report &report);

// Draws a laid-out page with `painter`, whose units are twips from the
// paper's top-left corner (a preview scales it to the screen).
void drawPage(QPainter &painter, const LaidOutPage &page);

// Paints every page onto the device (a QPrinter, a QPdfWriter), a table
// that reads its rows from a source reading every row; false when the
// device cannot be painted on or the rows could not all be read
// (Report::failure).
bool paint(const Report &report, QPagedPaintDevice &device);

// Prints on `printer` as it is set up (which printer, copies, the range of
// pages chosen), on the report's own paper.
bool print(const Report &report, QPrinter &printer);

// Writes the report as a PDF file. The file is replaced only once the whole
// PDF is written, every row read; a failure says why and leaves no file
// behind.
Done printToPdf(const Report &report, const QString &path);

// Whether this computer has a printer to print on.
bool hasPrinter();

// The report's caption as a file name, without the extension: letters,
// digits and single blanks ("-::- Cheque Payment -::-" gives "Cheque Payment").
QString fileNameOf(const Report &report);

// Where there is no printer: writes the report as a PDF into `folder`
// (made when missing), named by its caption and the time, as
// "Stock List 05032026_143000.pdf". Gives the file's path.
Loaded<QString> saveInFolder(const Report &report, const QString &folder);

} // namespace Print
