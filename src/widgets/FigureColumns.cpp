#include "widgets/FigureColumns.h"

#include "core/Numbers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

namespace {

constexpr QLatin1StringView kKeeperName{"_figureColumns"};

// The header of a table or a tree, where its columns' widths live.
QHeaderView *columnsOf(QAbstractItemView *view)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}

// The label of a totals row: "Total", "Totals", "Total :", "Grand Total".
bool totalsLabel(const QString &text)
{
    static const QRegularExpression label(QStringLiteral("^(grand\\s+)?totals?\\s*:?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return label.match(text).hasMatch();
}

// Watches one view: after its rows change or it scrolls, the figure columns
// grow to what the rows in view need (never shrink, so a column does not
// jump as the list scrolls); a cut text shows whole as a tool tip.
class Keeper : public QObject
{
public:
    explicit Keeper(QAbstractItemView *view)
        : QObject(view), m_view(view), m_viewport(view->viewport())
    {
        setObjectName(kKeeperName);
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &Keeper::widen);
        m_viewport->installEventFilter(this);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, &m_timer,
                qOverload<>(&QTimer::start));
        watchModel();
        m_timer.start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared with the viewport kept: events still reach it while the
        // view is destroyed, when the view is no view to ask.
        if (watched == m_viewport) {
            if (event->type() == QEvent::ToolTip)
                return showWholeText(static_cast<QHelpEvent *>(event));
            if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
                m_timer.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watchModel()
    {
        QAbstractItemModel *model = m_view->model();
        if (!model || model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, &m_timer, nullptr);
        m_model = model;
        const auto later = [this] { m_timer.start(); };
        connect(model, &QAbstractItemModel::modelReset, &m_timer, later);
        connect(model, &QAbstractItemModel::rowsInserted, &m_timer, later);
        connect(model, &QAbstractItemModel::dataChanged, &m_timer, later);
        connect(model, &QAbstractItemModel::layoutChanged, &m_timer, later);
    }

    // The rows in view, top first: those a column's width is measured on.
    QList<QModelIndex> rowsInView() const
    {
        QList<QModelIndex> rows;
        const int height = m_view->viewport()->height();
        QModelIndex index = m_view->indexAt(QPoint(1, 1));
        if (!index.isValid() && m_view->model() && m_view->model()->rowCount() > 0)
            index = m_view->model()->index(0, 0);
        for (int guard = 0; index.isValid() && guard < 500; ++guard) {
            const QRect rect = m_view->visualRect(index);
            if (rect.isValid() && rect.top() > height)
                break;
            rows << index;
            if (auto *tree = qobject_cast<QTreeView *>(m_view))
                index = tree->indexBelow(index);
            else
                index = index.siblingAtRow(index.row() + 1);
        }
        return rows;
    }

    void widen()
    {
        watchModel();
        QHeaderView *header = columnsOf(m_view);
        QAbstractItemModel *model = m_view->model();
        if (!header || !model || !m_view->isVisible())
            return;
        const QList<QModelIndex> rows = rowsInView();
        const QFontMetrics metrics(m_view->font());
        // Room for the cell's margins and the grid line.
        const int margin = 2 * m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                            m_view) + 8;
        QList<int> texts; // the columns that may give up room
        QList<bool> figureColumns;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (header->isSectionHidden(column) || header->sectionResizeMode(column)
                                                      == QHeaderView::Stretch)
                continue;
            int needed = 0;
            bool figures = false;
            for (const QModelIndex &row : rows) {
                const QModelIndex cell = row.siblingAtColumn(column);
                const QString text = cell.data(Qt::DisplayRole).toString().trimmed();
                if (text.isEmpty())
                    continue;
                // A totals row's label may stand in a column of figures (over
                // the dates, say): it is measured, but tells nothing.
                const bool label = totalsLabel(text);
                if (!label && !FigureColumns::isFigure(text)) {
                    figures = false;
                    break;
                }
                figures = figures || !label;
                const QVariant font = cell.data(Qt::FontRole);
                const QFontMetrics cellMetrics =
                    font.canConvert<QFont>() ? QFontMetrics(font.value<QFont>()) : metrics;
                int indent = 0;
                if (column == 0) {
                    if (qobject_cast<QTreeView *>(m_view))
                        indent = m_view->visualRect(cell).left() - header->sectionViewportPosition(0);
                }
                needed = qMax(needed, cellMetrics.horizontalAdvance(text) + margin + indent);
            }
            if (figures && needed > header->sectionSize(column))
                header->resizeSection(column, needed);
            if (header->sectionResizeMode(column) == QHeaderView::Interactive) {
                texts << column;
                figureColumns << figures;
            }
        }
        narrowTexts(header, texts, figureColumns, rows, metrics, margin);
    }

    // Where the columns are wider than the view, they give up room so that
    // the figures at the right edge are seen whole rather than scrolled to:
    // first what neither their caption nor their cells in view use, then the
    // text columns, each in proportion, what they hold above their caption's
    // width (a text cut short still shows whole as its tool tip). A figure
    // is never cut. Where all they could give would still leave columns past
    // the edge, the list scrolls sideways anyway: no text is cut for it, and
    // a text column grows to its widest text in view as a figure column
    // does (up to a third of the view, so no one column takes the screen).
    // A column with no text in view yet gives up nothing of what will come.
    void narrowTexts(QHeaderView *header, const QList<int> &texts, const QList<bool> &figures,
                     const QList<QModelIndex> &rows, const QFontMetrics &metrics, int margin)
    {
        int over = header->length() - m_view->viewport()->width();
        if (over <= 0 || texts.isEmpty())
            return;
        QList<int> unused;
        QList<int> aboveCaption;
        QList<int> contents;
        for (int column : texts) {
            const int least = qMax(header->sectionSizeHint(column), header->minimumSectionSize());
            int content = 0;
            for (const QModelIndex &row : rows) {
                const QModelIndex cell = row.siblingAtColumn(column);
                const QVariant font = cell.data(Qt::FontRole);
                const QFontMetrics cellMetrics =
                    font.canConvert<QFont>() ? QFontMetrics(font.value<QFont>()) : metrics;
                const QString text = cell.data(Qt::DisplayRole).toString().trimmed();
                if (!text.isEmpty())
                    content = qMax(content, cellMetrics.horizontalAdvance(text) + margin);
            }
            contents << content;
            const int size = header->sectionSize(column);
            const int kept = qMax(least, content);
            const bool empty = content == 0;
            unused << (empty ? 0 : qMax(0, size - kept));
            aboveCaption << (figures.at(unused.size() - 1) || empty
                                 ? 0
                                 : qMax(0, qMin(size, kept) - least));
        }
        int spareRoom = 0;
        for (qsizetype i = 0; i < texts.size(); ++i)
            spareRoom += unused.at(i) + aboveCaption.at(i);
        if (spareRoom < over) {
            const int most = m_view->viewport()->width() / 3;
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const int size = header->sectionSize(texts.at(i));
                if (!figures.at(i) && contents.at(i) > size && size < most)
                    header->resizeSection(texts.at(i), qMin(contents.at(i), most));
            }
            return;
        }
        for (const QList<int> *spare : {&unused, &aboveCaption}) {
            int total = 0;
            for (int room : *spare)
                total += room;
            if (over <= 0 || total <= 0)
                continue;
            const int taking = qMin(over, total);
            int given = 0;
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const int share = i + 1 == texts.size()
                    ? taking - given
                    : int(qint64(taking) * spare->at(i) / total);
                const int taken = qMin(share, spare->at(i));
                if (taken > 0)
                    header->resizeSection(texts.at(i), header->sectionSize(texts.at(i)) - taken);
                given += taken;
            }
            over -= given;
        }
    }

    bool showWholeText(QHelpEvent *help)
    {
        const QModelIndex index = m_view->indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect rect = m_view->visualRect(index);
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()
            || QFontMetrics(m_view->font()).horizontalAdvance(text) + 6 <= rect.width()) {
            return false; // the view's own tool tip, or none
        }
        QToolTip::showText(help->globalPos(), text, m_view->viewport(), rect);
        return true;
    }

    QAbstractItemView *m_view;
    QObject *m_viewport;
    QPointer<QAbstractItemModel> m_model;
    QTimer m_timer;
};

} // namespace

void FigureColumns::install()
{
    static FigureColumns *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new FigureColumns(qApp);
    qApp->installEventFilter(installed);
}

void FigureColumns::keepWhole(QAbstractItemView *view)
{
    if (!view || view->findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly))
        return;
    new Keeper(view);
}

bool FigureColumns::isFigure(const QString &text)
{
    if (Numbers::readsAsNumber(text))
        return true;
    static const QRegularExpression date(QStringLiteral(
        "^(\\d{1,2}[-/])?([A-Za-z]{3}|\\d{1,2})[-/]\\d{2,4}$|^\\d{4}-\\d{2}-\\d{2}$"));
    return date.match(text).hasMatch();
}

bool FigureColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(watched))
            keepWhole(view);
    }
    return QObject::eventFilter(watched, event);
}
