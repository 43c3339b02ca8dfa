#pragma once

#include "print/Report.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;

namespace Print {
class PageLayout;
}

// The window in which a printed report is shown before it goes to paper:
// the pages as printed, with Print (Ctrl+P), "Save as PDF", zoom and Close
// (Esc). Its caption is the report's caption ("Stock List"). Where the
// computer has no printer, Print writes a PDF into the folder Reports of
// the data folder and says where.
//
// The first page shows as soon as it is laid out: the pages after it are
// laid out a few milliseconds at a time while the user reads (a page
// scrolled to is laid out at once, End lays out every page), each drawn
// only when it shows, and the number of pages a page names, as the
// toolbar's "Page 1 of \u2026", reads "\u2026" until the last is laid out. A
// table reading its rows from a source reads them as its pages are laid
// out, waiting while another piece of work holds the database; rows that
// could not be read are said in a box once. Print and "Save as PDF" lay out
// and print every page, every row read.
class ReportPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPreview(const Print::Report &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Shows a new preview window of the report; it is deleted when closed.
    static ReportPreview *open(const Print::Report &report, QWidget *parent = nullptr);
    // Shows the report in `shown` when that preview is still open (brought
    // forward), else in a new one that `shown` then follows.
    static ReportPreview *reuse(QPointer<ReportPreview> &shown, const Print::Report &report,
                                QWidget *parent = nullptr);

    // Prints at once on the default printer, without a dialog; where there
    // is no printer, saves it as a PDF and says where. False when nothing
    // was printed or saved (the reason is shown).
    static bool printNow(const Print::Report &report);

    // A document printed as it is made (an invoice after its save): prints
    // it once at once (printNow), then shows it in a new preview, where the
    // user may print it again on purpose; shown even when the print failed,
    // so that it can be printed or saved from there.
    static ReportPreview *printAndOpen(const Print::Report &report, QWidget *parent = nullptr);

    // The folder the PDFs go to where there is no printer.
    static QString pdfFolder();

    // Shows another report in this window (a second cheque replaces the first).
    void setReport(const Print::Report &report);
    const Print::Report &report() const { return m_report; }
    // The pages laid out so far, and whether that is every page.
    int pagesLaidOut() const;
    bool laidOut() const;

public slots:
    void print();
    void saveAsPdf();

protected:
    // Closed, it hands the keyboard back to the window that showed it.
    void closeEvent(QCloseEvent *event) override;

private:
    class Pages;

    void fitOnScreen();
    // Lays the report out afresh, its first page at once.
    void layOut();
    void layOutMore();
    // Lays out more when the program is next idle, or tells the failure.
    void layOutLater();
    void showPageOfPages();
    void showLastPage();

    Print::Report m_report;
    std::unique_ptr<Print::PageLayout> m_layout;
    QTimer m_layingOut;
    Pages *m_view = nullptr;
    QLabel *m_pageOfPages = nullptr;
    bool m_failureTold = false;
};
