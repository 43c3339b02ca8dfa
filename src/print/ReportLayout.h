#pragma once

#include "print/Report.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

// A report laid out on its pages: every text line, rule and box at its
// place on the paper, in twips from the paper's top-left corner. Laying out
// needs no paint device, so a report has the same pages on screen, on paper
// and in a PDF.
namespace Print {

struct PlacedText
{
    QRectF rect; // one line high
    QString text;
    QFont font; // sized in twips
    Qt::Alignment alignment;
};

struct PlacedRule
{
    QLineF line;
    qreal width;
};

struct PlacedBox
{
    QRectF rect;
    QColor fill;
    qreal frame;
};

struct LaidOutPage
{
    QList<PlacedBox> boxes;
    QList<PlacedRule> rules;
    QList<PlacedText> texts;
};

struct LaidOutReport
{
    QSizeF paperSize; // twips
    QList<LaidOutPage> pages;
};

LaidOutReport layOut(const Report &report);

class PageFlow;

// The same pages laid out as they are asked for: a preview shows the first
// before the rest is laid out, and lays the rest out while the user reads.
// A table reading its rows from a source reads them as its pages are laid
// out. Holds on to the report, which must outlive it.
class PageLayout
{
public:
    // MayWait: a source that cannot be read now (another piece of work holds
    // the database) stops the layout where it is, waiting(), until asked
    // again; Now: it fails, its table ending in a row that says so.
    enum class Reading { Now, MayWait };
    explicit PageLayout(const Report &report, Reading reading = Reading::Now);
    ~PageLayout();
    PageLayout(const PageLayout &) = delete;
    PageLayout &operator=(const PageLayout &) = delete;

    // Lays out until page `index` (from 0) is whole or the report ends.
    void layOutTo(int index);
    // Lays out for about `milliseconds` more (a band or a row at least).
    void layOutFor(int milliseconds);
    bool finished() const;
    // The last call stopped at rows that cannot be read now.
    bool waiting() const;
    // The pages whole so far: every page once finished.
    int pages() const;
    QSizeF paperSize() const;
    // Page `index` (below pages()) as layOut gives it, but that its number
    // of pages reads "\u2026" until the last page is laid out.
    LaidOutPage page(int index) const;

private:
    std::unique_ptr<PageFlow> m_flow;
};

// The font sized in twips, so that text is measured and drawn alike on every
// device: one twip is one pixel of the font.
QFont twipsFont(const QFont &font);

} // namespace Print
