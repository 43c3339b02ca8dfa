#include "enquiries/EnquiryWindow.h"

#include "books/DocumentOpener.h"
#include "core/AppState.h"
#include "core/Dates.h"
#include "core/Messages.h"
#include "core/OpenValue.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/PagedList.h"
#include "core/widgets/PagedListModel.h"
#include "core/widgets/ReportForm.h"
#include "core/widgets/RowOpening.h"
#include "core/widgets/WindowHelpers.h"
#include "enquiries/EnquiryLinks.h"
#include "enquiries/StockCorrection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QIdentityProxyModel>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

QString indexed(const char *name, int i)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(i);
}

void colour(QWidget *widget, quint32 bgr, QPalette::ColorRole role = QPalette::Button)
{
    QPalette palette = widget->palette();
    palette.setColor(role, ClassFlexGrid::fromBgr(bgr));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void textColour(QWidget *widget, quint32 bgr)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ClassFlexGrid::fromBgr(bgr));
    widget->setPalette(palette);
}

const QString kPickCaption = QStringLiteral("Select Data from List");

} // namespace

// The pick list's rows with a tick box before each value, the ticks kept by
// value in PickTicks: a page read again shows its ticks, and "Select All
// Records in List" ticks the rows not yet read as well.
class PickTickModel : public QIdentityProxyModel
{
public:
    PickTickModel(PickTicks &ticks, QObject *parent) : QIdentityProxyModel(parent), m_ticks(ticks) {}

    QString valueAt(int row) const
    {
        return QIdentityProxyModel::data(index(row, kValue), Qt::DisplayRole).toString();
    }
    // Every tick shown afresh.
    void ticksChanged()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, kTick), index(rowCount() - 1, kTick), {Qt::CheckStateRole});
    }
    void toggle(int row)
    {
        if (row >= 0 && row < rowCount())
            setData(index(row, kTick),
                    m_ticks.isTicked(valueAt(row)) ? Qt::Unchecked : Qt::Checked,
                    Qt::CheckStateRole);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::CheckStateRole && index.column() == kTick)
            return m_ticks.isTicked(valueAt(index.row())) ? Qt::Checked : Qt::Unchecked;
        return QIdentityProxyModel::data(index, role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || index.column() != kTick)
            return false;
        m_ticks.tick(valueAt(index.row()), value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        if (index.column() == kTick)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

private:
    static constexpr int kTick = 0;  // the row number, with the tick box
    static constexpr int kValue = 1;
    PickTicks &m_ticks;
};

EnquiryWindow::EnquiryWindow(AppState &state, const EnquiryPolicy &policy, QWidget *parent)
    : QWidget(parent), m_state(state), m_policy(&policy)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(policy.window);
    paintBackground(this, Qt::white);
    build();
    takePolicy(policy);
    setWindowState(Qt::WindowMaximized);
}

void EnquiryWindow::takePolicy(const EnquiryPolicy &policy)
{
    m_policy = &policy;
    for (int i = 0; i < m_options.size(); ++i)
        if (policy.options.at(i).number == policy.optionAtOpening)
            m_options.at(i)->setChecked(true);
    m_dated->setChecked(policy.datedAtOpening);
    setUp();
}

QList<QLatin1String> EnquiryWindow::valuesTaken() const
{
    return {OpenValue::ReportKind};
}

void EnquiryWindow::openWith(const QVariantMap &values)
{
    // The kind is taken once, at the opening that makes the window: a later
    // opening of another kind never changes it.
    if (m_kindTaken)
        return;
    m_kindTaken = true;
    const EnquiryPolicy *policy =
        EnquiryPolicy::of(objectName(), values.value(OpenValue::ReportKind).toString());
    if (policy && policy != m_policy)
        takePolicy(*policy);
}

void EnquiryWindow::build()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Shape1_1"));
    colour(panel, 0xE0E0E0, QPalette::Window);
    panel->setFrameShape(QFrame::Box);

    auto *top = new QFrame(panel);
    top->setObjectName(QStringLiteral("Shape2"));
    top->setFrameShape(QFrame::Box);
    for (const EnquiryOption &choice : m_policy->options) {
        auto *option = new QRadioButton(choice.caption, top);
        option->setObjectName(indexed("Option1", choice.number));
        m_options << option;
        QFont font = option->font();
        font.setPointSize(12);
        font.setBold(true);
        option->setFont(font);
        textColour(option, 0x0000FF);
    }
    // The side bar's captions carry no access keys.
    const bool accessKeys = m_policy->options.first().caption.contains(QLatin1Char('&'));
    m_dated = new QCheckBox(accessKeys ? QStringLiteral("Date &From : ")
                                       : QStringLiteral("Date From : "),
                            top);
    m_dated->setObjectName(QStringLiteral("CheckDate"));
    textColour(m_dated, 0xFF0000);
    m_dateCaption = new QComboBox(top);
    m_dateCaption->setObjectName(QStringLiteral("cmbDate"));
    m_dateCaption->setEnabled(false);
    m_dateCaption->setMinimumContentsLength(12);
    m_dateCaption->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_from = Controls::dateBox("DTPicker1", QDate::currentDate());
    m_to = Controls::dateBox("DTPicker2", QDate::currentDate());
    auto *toCaption = Controls::namedLabel("Label1_3", accessKeys ? QStringLiteral("&To : ")
                                                                  : QStringLiteral("To : "));
    toCaption->setBuddy(m_to);
    textColour(toCaption, 0xFF0000);
    m_show = Controls::button("Okbtn", QStringLiteral("&Show"));
    m_show->setToolTip(QStringLiteral("Click Here to View the Report"));
    colour(m_show, 0x8080FF);
    // The export into a spreadsheet ("Excel Files"), with a caption and a key;
    // it stands at the end of the filters, where the room for its caption
    // is (the row above fills a laptop's screen).
    m_print = Controls::button("printbtn", QStringLiteral("&Excel"));
    m_print->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_print->setToolTip(QStringLiteral("Click Here to Print the Report"));
    colour(m_print, 0xC0FFC0);
    auto *exit = closeButton(this, "Ext", QStringLiteral("E&xit"));
    colour(exit, 0xD7AEFF);

    auto *topRow = new QHBoxLayout(top);
    for (QRadioButton *option : m_options)
        topRow->addWidget(option);
    topRow->addSpacing(ClassFlexGrid::twipsToPixels(this, 200));
    topRow->addWidget(m_dated);
    topRow->addWidget(m_dateCaption);
    topRow->addWidget(m_from);
    topRow->addWidget(toCaption);
    topRow->addWidget(m_to);
    topRow->addSpacing(ClassFlexGrid::twipsToPixels(this, 150));
    topRow->addWidget(m_show);
    topRow->addWidget(exit);
    topRow->addStretch(1);

    auto *filterRow = new QHBoxLayout;
    for (int i = 0; i < kSlots; ++i) {
        auto *box = new QFrame(panel);
        box->setObjectName(indexed("Shape4", i));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(2, 2, 2, 2);
        auto *check = new QCheckBox(box);
        check->setObjectName(indexed("Check1", i));
        textColour(check, 0xC00000);
        auto *values = Controls::typedCombo(indexed("cmbSrhValue", i).toLatin1().constData());
        values->setParent(box);
        values->setInsertPolicy(QComboBox::InsertAlphabetically);
        // Six slots share the window's width, however long a chosen value.
        values->setMinimumContentsLength(4);
        values->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        check->setMinimumWidth(0);
        check->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        values->setProperty(InputFilter::OwnEnterKey, true);
        InputFilter::keepApostrophe(values);
        values->installEventFilter(this);
        column->addWidget(check);
        column->addWidget(values);
        filterRow->addWidget(box, 1);
        m_slotBoxes << box;
        m_checks << check;
        m_values << values;
        connect(values, &QComboBox::editTextChanged, this, [this, i] {
            if (m_filling)
                return;
            m_activeFilter = i;
            if (m_typing)
                showPickList(i);
        });
    }
    if (!m_policy->switches.isEmpty()) {
        auto *switches = new QVBoxLayout;
        for (const EnquirySwitch &lever : m_policy->switches) {
            auto *check = new QCheckBox(lever.caption, panel);
            check->setObjectName(lever.name);
            QFont font = check->font();
            font.setBold(true);
            check->setFont(font);
            switches->addWidget(check);
            m_switches << check;
        }
        filterRow->addLayout(switches);
    }
    filterRow->addWidget(m_print, 0, Qt::AlignBottom);

    m_title = Controls::namedLabel("lbl1");
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    colour(m_title, 0xFFBB77, QPalette::Window);
    textColour(m_title, 0xFFFFFF);
    m_title->setMinimumHeight(ClassFlexGrid::twipsToPixels(this, 315, Qt::Vertical));

    m_list = new PagedList(m_state.db(), panel);
    m_list->setObjectName(QStringLiteral("ListView1"));
    PagedListModel *model = m_list->list();
    model->setRowNumberColumn(0);
    model->setTotalsRow(PagedListModel::TotalsRow::Numbered);
    model->setCaptions({QStringLiteral("Sr."), QStringLiteral("Date")});
    connect(model, &PagedListModel::failed, this,
            [](const QString &error) { showReadFailure(error); }, Qt::QueuedConnection);
    connect(m_list, &PagedList::exported, this,
            [](const QString &path) { ClassFlexGrid::openSpreadsheet(path); });
    // The item enquiry corrects a batch's stock on Enter and opens nothing on
    // a double click; the others open the row's document on either.
    connect(RowOpening::of(m_list), &RowOpening::opened, this,
            [this](const QModelIndex &, RowOpening::By by) {
                if (m_policy->opens != EnquiryPolicy::Opens::StockCorrection)
                    openCurrent();
                else if (by == RowOpening::By::Enter)
                    correctStock();
            });

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(top);
    panelLayout->addLayout(filterRow);
    panelLayout->addWidget(m_title);
    if (m_policy->listHeightTwips > 0) {
        // The list follows the window's width only.
        m_list->setFixedHeight(ClassFlexGrid::twipsToPixels(this, m_policy->listHeightTwips,
                                                            Qt::Vertical));
        panelLayout->addWidget(m_list);
        panelLayout->addStretch(1);
    } else {
        panelLayout->addWidget(m_list, 1);
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(panel);

    // The pick list floats over the window under the filter being typed.
    m_pickFrame = new QFrame(this);
    m_pickFrame->setObjectName(QStringLiteral("FrameViewList"));
    colour(m_pickFrame, 0xC0C0FF, QPalette::Window);
    m_selectAll = new QCheckBox(QStringLiteral("Select All Records in List"), m_pickFrame);
    m_selectAll->setObjectName(QStringLiteral("chkSelAll"));
    textColour(m_selectAll, 0x0000FF);
    // Every value the text offers, read a page at a time as the list is
    // scrolled: a keystroke reads one page, however many values there are.
    m_pickList = new PagedList(m_state.db(), m_pickFrame);
    m_pickList->setObjectName(QStringLiteral("ListView2"));
    PagedListModel *offered = m_pickList->list();
    offered->setOpenEnded(true);
    offered->setRowNumberColumn(0);
    // A blank over the numbers: no caption there.
    offered->setCaptions({QStringLiteral(" "), kPickCaption});
    m_pickTicks = new PickTickModel(m_ticks, m_pickList);
    m_pickTicks->setSourceModel(offered);
    m_pickList->setModel(m_pickTicks);
    m_pickList->installEventFilter(this);
    m_take = Controls::button("SelectDataBtn", QStringLiteral("&OK"));
    m_take->setParent(m_pickFrame);
    m_take->setToolTip(QStringLiteral("Click Here to View the Report"));
    colour(m_take, 0xC0E0FF);
    auto *pickLayout = new QVBoxLayout(m_pickFrame);
    pickLayout->setContentsMargins(2, 2, 2, 2);
    pickLayout->addWidget(m_selectAll);
    pickLayout->addWidget(m_pickList, 1);
    pickLayout->addWidget(m_take);
    m_pickFrame->hide();

    for (QCheckBox *check : m_checks)
        check->installEventFilter(this);
    for (QRadioButton *option : m_options)
        connect(option, &QRadioButton::clicked, this, [this] { setUp(); });
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { selectAll(); });
    connect(m_take, &QPushButton::clicked, this, [this] { takeTicked(); });
    connect(m_show, &QPushButton::clicked, this, [this] { showList(); });
    connect(m_print, &QPushButton::clicked, this, [this] { exportList(); });
    setCancelButton(this, exit);
    // Enter in the To date, the last of the period, shows the list; Enter in
    // the date tick moves on again.
    handDefaultButtonByFocus(this, m_show, m_dated, {m_to});
}

int EnquiryWindow::option() const
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked())
            return m_policy->options.at(i).number;
    return m_policy->optionAtOpening;
}

void EnquiryWindow::setUp()
{
    const EnquiryLayout before = m_layout;
    m_layout = m_policy->layout(option(), m_state.BusinessMode);
    setWindowTitle(m_policy->kind);
    m_title->setText(m_policy->kind);
    m_dateCaption->clear();
    m_dateCaption->addItem(m_layout.dateCaption);
    m_dated->setEnabled(m_layout.hasPeriod);
    for (QCheckBox *check : m_switches) {
        check->setChecked(false);
        check->setVisible(std::any_of(m_layout.switches.cbegin(), m_layout.switches.cend(),
                                      [check](const EnquirySwitch &lever) {
                                          return lever.name == check->objectName();
                                      }));
    }

    const QList<FilterSlot> carried =
        carriedFilters(before.filters, m_layout.filters, filterSlots());
    for (int i = 0; i < kSlots; ++i) {
        setSlot(i, carried.at(i));
        const bool shown = i < m_layout.filters.size();
        m_checks.at(i)->setVisible(shown);
        m_values.at(i)->setVisible(shown);
        m_slotBoxes.at(i)->setVisible(shown);
        if (!shown)
            continue;
        const QString &caption = m_layout.filters.at(i).caption;
        const bool disabled = m_layout.filters.at(i).disabled;
        m_checks.at(i)->setEnabled(!disabled);
        m_values.at(i)->setEnabled(!disabled);
        m_checks.at(i)->setText(caption);
        m_values.at(i)->setToolTip(QStringLiteral("Type to View by the ") + caption);
    }
}

QList<FilterSlot> EnquiryWindow::filterSlots() const
{
    QList<FilterSlot> held;
    for (int i = 0; i < kSlots; ++i) {
        FilterSlot slot = m_chosen.value(i);
        slot.ticked = m_checks.at(i)->isChecked();
        held << slot;
    }
    return held;
}

void EnquiryWindow::setSlot(int i, const FilterSlot &slot)
{
    m_checks.at(i)->setChecked(slot.ticked);
    setChosen(i, slot);
}

void EnquiryWindow::setChosen(int i, const FilterSlot &chosen)
{
    m_chosen[i] = chosen;
    QComboBox *box = m_values.at(i);
    QStringList sorted = chosen.values;
    sorted.sort(Qt::CaseInsensitive);
    if (chosen.allBeginning) {
        // One line stands for every value of the text, however many.
        QString all = chosen.allBeginning->isEmpty()
            ? QStringLiteral("All values")
            : QStringLiteral("All values beginning with \"%1\"").arg(*chosen.allBeginning);
        if (!chosen.allBut.isEmpty())
            all += QStringLiteral(" but ") + chosen.allBut.join(QStringLiteral(", "));
        sorted = {all};
    }
    m_filling = true;
    box->clear();
    box->addItems(sorted);
    if (sorted.isEmpty())
        box->setEditText(QString());
    else
        box->setCurrentIndex(0);
    m_filling = false;
}

EnquiryCriteria EnquiryWindow::criteria() const
{
    EnquiryCriteria criteria;
    criteria.dated = m_dated->isChecked();
    criteria.from = m_from->date();
    criteria.to = m_to->date();
    criteria.filters = filterSlots();
    for (const QCheckBox *check : m_switches)
        if (check->isChecked())
            criteria.switches << check->objectName();
    return criteria;
}

QString EnquiryWindow::heading() const
{
    return m_layout.headingFor(m_dated->isChecked(), m_from->date(), m_to->date());
}

void EnquiryWindow::showPickList(int i)
{
    const EnquiryFilter &filter = m_layout.filters.at(i);
    QComboBox *box = m_values.at(i);
    const QWidget *slotBox = m_slotBoxes.at(i);
    const QPoint at = slotBox->mapTo(this, QPoint(0, slotBox->height()));
    // Wide enough for the values' caption beside the numbers, so a narrow
    // filter box's list reads without scrolling sideways.
    const int captionRoom =
        m_pickList->horizontalHeader()->fontMetrics().horizontalAdvance(kPickCaption)
        + ClassFlexGrid::twipsToPixels(this, 600)
        + m_pickList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 40;
    const int width = std::max(
        box->width() + ClassFlexGrid::twipsToPixels(this, m_policy->pickListExtraTwips),
        captionRoom);
    const int height =
        std::min(ClassFlexGrid::twipsToPixels(this, m_policy->pickListHeightTwips, Qt::Vertical),
                 std::max(100, this->height() - at.y()));
    m_pickFrame->setGeometry(at.x(), at.y(), width, height);
    if (m_policy->pickButtonTwips > 0)
        m_take->setFixedWidth(std::min(width, ClassFlexGrid::twipsToPixels(this, m_policy->pickButtonTwips)));
    m_pickFrame->show();
    m_pickFrame->raise();

    // A new text lists anew, nothing ticked.
    m_ticks.reset(box->currentText());
    m_selectAll->setChecked(false);
    QVariantList values;
    const QString sql = PickList::sql(filter, box->currentText(), &values);
    // A failure is shown by the list, which then offers nothing.
    m_pickList->list()->setQuery(sql, values);
    m_pickList->resizeColumnToContents(0);
    m_pickList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void EnquiryWindow::selectAll()
{
    setChosen(m_activeFilter, FilterSlot{});
    m_ticks.tickAll(m_selectAll->isChecked());
    m_pickTicks->ticksChanged();
    m_show->setFocus();
}

void EnquiryWindow::takeTicked()
{
    setChosen(m_activeFilter, m_ticks.taken());
    m_checks.at(m_activeFilter)->setChecked(true);
    m_pickFrame->hide();
    m_show->setFocus();
}

bool EnquiryWindow::showList()
{
    const EnquiryQuery query = EnquiryQuery::of(m_layout, criteria());
    PagedListModel *model = m_list->list();
    // The totals follow the layout; they are read with the rows.
    model->setTotalColumns(m_layout.totalColumns);
    const EnquiryLayout shown = m_layout;
    return ReportForm::runListed(
        this, m_show, m_state.db(), model,
        [query] {
            ReportRun run;
            run.sql = query.sql;
            run.values = query.values;
            return run;
        },
        [this, shown](PagedListModel::Prepared prepared) {
            m_shown = shown;
            PagedListModel *model = m_list->list();
            model->setCaptions(shown.captions);
            model->show(std::move(prepared));
            m_list->setColumnWidths(shown.widthsTwips);
            if (model->rowCount() > 0)
                m_list->setCurrentIndex(model->index(0, 1));
            // Enter now opens the row, as in every report.
            m_list->setFocus();
        });
}

bool EnquiryWindow::exportList()
{
    return m_list->exportRows(m_layout.exportNameFor(m_dated->isChecked()), heading()) != nullptr;
}

QVariant EnquiryWindow::currentField(int column) const
{
    const int row = m_list->currentIndex().row();
    return column < 0 || row < 0 ? QVariant() : m_list->list()->value(row, column);
}

void EnquiryWindow::openCurrent()
{
    // The one opener of every ledger and book: a bill opens in the window
    // that sold it, wherever its row stands.
    DocumentOpener(m_state.db(), {})
        .open(EnquiryLinks::documentOf(*m_policy, currentField(m_shown.documentColumn)));
}

void EnquiryWindow::correctStock()
{
    // The columns are those of the rows on show (before any, of the layout
    // chosen); a list of items has none.
    const EnquiryLayout &rows = m_shown.captions.isEmpty() ? m_layout : m_shown;
    if (rows.quantityColumn < 0)
        return;
    const QString title = QStringLiteral("Stock Update");
    if (!Messages::askYesNo(QStringLiteral("Do you want to update Stock Quantity?"), title))
        return;
    const QString quantity = currentField(rows.quantityColumn).toString();
    const std::optional<QString> answer =
        Messages::askText(StockCorrection::prompt(quantity), title);
    if (!answer || answer->trimmed().isEmpty())
        return;
    const ActionResult result =
        StockCorrection(m_state.db())
            .apply(currentField(rows.codeColumn).toString(),
                   currentField(rows.batchColumn).toString(), *answer);
    if (!result.done) {
        Messages::warning(result.message());
    } else {
        m_list->list()->rewriteCell(m_list->currentIndex().row(), rows.quantityColumn,
                                    answer->trimmed());
        Messages::info(result.message(), QStringLiteral("Stock Update Status"));
    }
    m_list->setFocus();
}

bool EnquiryWindow::eventFilter(QObject *watched, QEvent *event)
{
    const int slot = m_values.indexOf(qobject_cast<QComboBox *>(watched));
    if (slot >= 0 && event->type() == QEvent::FocusIn)
        m_typing = true;
    else if (slot >= 0 && event->type() == QEvent::FocusOut)
        m_typing = false;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (slot >= 0 && (key->key() == Qt::Key_Down || isEnterKey(key))) {
        if (m_pickFrame->isVisible()) {
            m_pickList->setFocus();
            if (!m_pickList->currentIndex().isValid() && m_pickTicks->rowCount() > 0)
                m_pickList->setCurrentIndex(m_pickTicks->index(0, 1));
            return true;
        }
        if (isEnterKey(key)) {
            focusNextField(m_values.at(slot));
            return true;
        }
    }
    if (watched == m_pickList && isEnterKey(key)) {
        focusNextField(m_pickList);
        return true;
    }
    if (watched == m_pickList && key->key() == Qt::Key_Space) {
        m_pickTicks->toggle(m_pickList->currentIndex().row());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
