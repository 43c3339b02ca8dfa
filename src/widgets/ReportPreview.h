#pragma once

#include "print/Report.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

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
// scrolled to is laid out at once), each drawn only when it shows, and the
// number of pages a page names reads "\u2026" until the last is laid out.
// Print and "Save as PDF" lay out and print every page.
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

    Print::Report m_report;
    std::unique_ptr<Print::PageLayout> m_layout;
    QTimer m_layingOut;
    Pages *m_view = nullptr;
};
