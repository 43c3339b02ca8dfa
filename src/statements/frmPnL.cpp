#include "statements/frmPnL.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/LongWork.h"
#include "core/widgets/PagedList.h"
#include "core/widgets/PagedListModel.h"
#include "core/widgets/ReportForm.h"
#include "core/widgets/RowOpening.h"
#include "core/widgets/WindowHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kGridWidth = 9615;  // twips
constexpr int kListWidth = 9585;

const QString kCaption = QStringLiteral("Profit & Loss A/c");

} // namespace

frmPnL::frmPnL(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_opener(state.db(), ProfitAndLoss::documentLinks())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmPnL"));
    setWindowTitle(kCaption);
    setFixedToolWindow(this, 9900, 5820);
    paintBackground(this, ClassFlexGrid::fromBgr(0xC0E0FF));

    auto *frame = Controls::frame("Frame2");
    m_details = Controls::button("Okbtn", QStringLiteral("&Details"));
    Controls::setBold(m_details, true);
    m_details->setToolTip(QStringLiteral("Click Here to View the Report"));
    m_print = Controls::button("CmdPrint", QStringLiteral("&Print "));
    auto *buttons = new QHBoxLayout(frame);
    buttons->addWidget(m_details);
    buttons->addStretch(1);
    buttons->addWidget(m_print);

    // Any cell may be current: the head and the column it stands in decide
    // what Enter lists.
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->verticalHeader()->hide();
    // The twelve lines of the statement stand in the window whole.
    ClassFlexGrid::setOneLineRows(m_grid);
    m_grid->setHorizontalHeaderLabels({QString(), QString()});
    m_list = new PagedList(state.db(), this);
    m_list->setObjectName(QStringLiteral("Grid1"));
    m_list->hide();
    connect(m_list->list(), &PagedListModel::failed, this,
            [](const QString &error) { showReadFailure(error); }, Qt::QueuedConnection);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_list, 1);

    // Enter or a double click on a head lists it, on a posting opens it.
    connect(RowOpening::of(m_grid), &RowOpening::opened, this, [this] { Links(); });
    connect(RowOpening::of(m_list), &RowOpening::opened, this, [this] { openCurrent(); });
    m_grid->installEventFilter(this);
    m_list->installEventFilter(this);
    m_print->installEventFilter(this);
    connect(m_details, &QPushButton::clicked, this, [this] { details(); });
    connect(m_print, &QPushButton::clicked, this, [this] { exportStatement(); });
}

bool frmPnL::details()
{
    Database &db = m_state.db();
    return ReportForm::runPrinted(
        this, m_details, db, [&db] { return ProfitAndLoss(db).run(); },
        [this](const QList<QVariantList> &rows) { showRows(rows); });
}

void frmPnL::showRows(const QList<QVariantList> &rows)
{
    const QStringList captions = ProfitAndLoss::statementCaptions();
    m_grid->setColumnCount(int(captions.size()));
    m_grid->setHorizontalHeaderLabels(captions);
    const QList<double> shares = {3, 6.3, 3, 6.3};
    for (int c = 0; c < shares.size(); ++c)
        m_grid->setColumnWidth(c, ClassFlexGrid::twipsToPixels(m_grid, kGridWidth / shares.at(c)));
    QList<QStringList> cells;
    for (const QVariantList &row : rows) {
        QStringList texts;
        for (const QVariant &field : row)
            texts << field.toString();
        cells << texts;
    }
    ClassFlexGrid::setGridRows(m_grid, cells);
}

bool frmPnL::Links()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    const ProfitAndLoss::Listing listing =
        row < 0 || column < 0 ? ProfitAndLoss::Listing{}
                              : ProfitAndLoss::listingAt(column, ClassFlexGrid::cellText(m_grid, row, column));
    m_grid->hide();
    m_print->hide();
    m_list->show();
    // The postings of the last group go at every Enter, whatever it lists.
    const ReportRun run = ProfitAndLoss(m_state.db()).list(listing);
    LongWork::Work work;
    work.kind = QStringLiteral("report frmPnL");
    work.title = kCaption;
    work.form = LongWork::Form::Exclusive;
    work.database = &m_state.db();
    work.step = run.work;
    LongWork *started = LongWork::start(this, std::move(work));
    if (!started) {
        showStatement();
        return false;
    }
    connect(started, &LongWork::finished, this,
            [this, listing, sql = run.sql](LongWork::Status status, const QString &message) {
                if (status == LongWork::Status::Failed)
                    showReadFailure(message);
                if (status != LongWork::Status::Done || !listing.lists()) {
                    showStatement();
                    return;
                }
                PagedListModel *model = m_list->list();
                model->setCaptions(ProfitAndLoss::captions(listing));
                const Loaded<PagedListModel::Prepared> prepared =
                    model->prepare(sql, {}, QStringLiteral("The list could not be read."));
                if (!readOrShow(prepared)) {
                    showStatement();
                    return;
                }
                model->show(*prepared);
                showList(listing);
            });
    return true;
}

void frmPnL::showList(const ProfitAndLoss::Listing &listing)
{
    m_listed = listing;
    PagedListModel *model = m_list->list();
    const int figures = listing.kind == ProfitAndLoss::Listing::Kind::Postings ? 5 : 4;
    for (int c = 0; c < model->columnCount(); ++c)
        model->setColumnAlignment(c, c >= figures && c < figures + 2 ? Qt::AlignRight
                                                                      : Qt::AlignLeft);
    m_list->setColumnWidths(ProfitAndLoss::widths(listing, kListWidth));
    m_list->setFocus();
    if (model->dataRowCount() > 0)
        m_list->setCurrentIndex(model->index(0, 0));
}

void frmPnL::showStatement()
{
    m_list->hide();
    m_grid->show();
    m_print->show();
    m_grid->setFocus();
}

void frmPnL::openCurrent()
{
    if (m_listed.kind != ProfitAndLoss::Listing::Kind::Postings)
        return; // a stock row has no document
    const int row = m_list->currentIndex().row();
    PagedListModel *model = m_list->list();
    if (row < 0 || row >= model->dataRowCount())
        return;
    const auto field = [&](int column) { return model->value(row, column).toString().trimmed(); };
    LinkedDocument linked;
    linked.document = {field(2), field(3), field(4)};
    linked.account = field(1);
    linked.day = Dates::fromStored(model->value(row, ProfitAndLoss::kPostingDayColumn).toString());
    m_opener.open(linked);
}

bool frmPnL::exportStatement()
{
    QString name = QStringLiteral("Report1");
    return ClassFlexGrid::printFLEXinExcel(name, m_grid, kCaption, 4, 0);
}

bool frmPnL::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_grid || watched == m_print) {
        if (key->key() == Qt::Key_Escape) {
            closeWindow(this);
            return true;
        }
    } else if (watched == m_list && key->key() == Qt::Key_Escape) {
        showStatement();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
