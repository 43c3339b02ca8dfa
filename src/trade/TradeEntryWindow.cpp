/*
 * Builds a trade-entry window from tables of boxes, frames and lists, and offers the wiring such
 * windows share. What is added to the panel stands below what was added before, so the order of
 * calls is the layout from top to bottom. Widgets are recorded in m_boxes under their object
 * names, and clicks, changes, tab order and hints look them up by name, so a box has to be made
 * before it is wired. The focus of watched fields comes back through eventFilter, which marks
 * dates, shows hints and passes the entry on to `entered`.
 */
#include "trade/TradeEntryWindow.h"

#include "core/AppState.h"
#include "core/Messages.h"

#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/LineEditorBoxes.h"
#include "widgets/PagedList.h"
#include "widgets/PagedListModel.h"
#include "widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// A fixed tool window is not maximized on activation, even when its look leaves `maximized` at its
// default of true.
TradeEntryWindow::TradeEntryWindow(AppState &state, const TradeLook &look, QWidget *parent)
    : QWidget(parent), m_state(state), m_maximized(look.maximized && !look.fixedTool)
{
    setObjectName(QLatin1String(look.name));
    setWindowTitle(look.title);
    // Closing deletes the window, so it has to be created with new, and a plain pointer kept to it
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    if (look.fixedTool) {
        setFixedToolWindow(this, look.widthTwips, look.heightTwips);
        m_panel = new QVBoxLayout(this);
        m_panel->setContentsMargins(6, 4, 6, 4);
        m_panel->setSpacing(3);
    } else {
        QWidget *panel = centredPanel(this, "FramMain", look.widthTwips, look.heightTwips);
        m_panel = new QVBoxLayout(panel);
        m_panel->setContentsMargins(8, 8, 8, 8);
    }
    paintBackground(this, look.background ? ClassFlexGrid::fromBgr(look.background)
                                          : windowBackColour());
}

// Makes the widget by its kind, then puts the flags and the style on top and records it by name.
// No parent is passed here: the layout the box is added to gives it one.
QWidget *TradeEntryWindow::makeBox(const TradeBox &described)
{
    using namespace Controls;
    QWidget *made = nullptr;
    switch (described.kind) {
    case BoxKind::Combo:
        made = typedCombo(described.name);
        break;
    case BoxKind::Number:
        made = numberEdit(described.name, described.length);
        break;
    case BoxKind::Computed: {
        // Worked out, and never cut: an amount may be longer than what is
        // typed.
        QLineEdit *computed = numberEdit(described.name);
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
        made = computed;
        break;
    }
    case BoxKind::Date:
        made = Controls::dateBox(described.name);
        break;
    case BoxKind::Month:
        made = Controls::monthBox(described.name);
        break;
    case BoxKind::Text:
        made = lineEdit(described.name, described.length);
        break;
    // The ReadOnly flag below reaches line edits and combos, not this text area, so a note that
    // must not be typed into carries Disabled, as the address on the sale return does.
    case BoxKind::Note: {
        auto *note = new QPlainTextEdit;
        note->setObjectName(QLatin1String(described.name));
        note->setMaximumHeight(48);
        made = note;
        break;
    }
    case BoxKind::Label:
        made = namedLabel(described.name);
        break;
    case BoxKind::Heading: {
        QLabel *heading = namedLabel(described.name, described.caption);
        heading->setAlignment(Qt::AlignCenter);
        heading->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
        made = heading;
        break;
    }
    case BoxKind::Hint: {
        m_hint = namedLabel(described.name);
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->hide();
        made = m_hint;
        break;
    }
    case BoxKind::Button:
        made = button(described.name, described.caption);
        break;
    case BoxKind::Check: {
        auto *check = new QCheckBox(described.caption);
        check->setObjectName(QLatin1String(described.name));
        made = check;
        break;
    }
    // The window must have recorded this box under its name before the frame or row that places it
    // is made.
    case BoxKind::Placed:
        made = m_boxes.value(QLatin1String(described.name));
        Q_ASSERT(made);
        break;
    }
    auto *combo = qobject_cast<QComboBox *>(made);
    if (described.flags & ReadOnly) {
        if (auto *edit = qobject_cast<QLineEdit *>(made))
            edit->setReadOnly(true);
        else if (combo)
            combo->lineEdit()->setReadOnly(true);
    }
    if (described.flags & ClickFocus)
        made->setFocusPolicy(Qt::ClickFocus);
    if (described.flags & TabOnly)
        made->setFocusPolicy(Qt::TabFocus);
    if (described.flags & Disabled)
        made->setEnabled(false);
    if (described.flags & KeepApostrophe)
        InputFilter::keepApostrophe(made);
    // The arrow rule is appended to the box's own style. Qt does not accept bare declarations and
    // rules with selectors mixed in one sheet, so a style given along with NoDropDown needs
    // selectors too.
    QString style = described.style;
    if (combo && (described.flags & NoDropDown))
        style += QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }");
    // Skipped when empty, because setting an empty sheet would wipe the one a heading was given
    // above or a placed box brought along.
    if (!style.isEmpty())
        made->setStyleSheet(style);
    m_boxes.insert(QLatin1String(described.name), made);
    return made;
}

QGroupBox *TradeEntryWindow::addFrame(const TradeFrame &frame)
{
    QGroupBox *group = makeFrame(frame);
    m_panel->addWidget(group);
    return group;
}

namespace {

// A box whose caption is its own text, not a caption beside it.
bool captionsItself(const TradeBox &described)
{
    // An empty caption counts too, and such a box starts at its own column: LblDescription at
    // column 0 with span 6 fills 0 to 5, whereas a captioned box at column 0 starts at 1.
    return described.caption.isEmpty() || described.kind == BoxKind::Button
        || described.kind == BoxKind::Heading || described.kind == BoxKind::Check;
}

} // namespace

// With `into` the boxes go into a group box the caller already has, which keeps its own title. It
// must not have a layout yet, as a widget takes only one.
QGroupBox *TradeEntryWindow::makeFrame(const TradeFrame &frame, QGroupBox *into)
{
    QGroupBox *group = into ? into : new QGroupBox(frame.title);
    group->setObjectName(QLatin1String(frame.name));
    auto *grid = new QGridLayout(group);
    for (const TradeBox &described : frame.boxes) {
        QWidget *made = makeBox(described);
        QLabel *caption = nullptr;
        if (captionsItself(described))
            grid->addWidget(made, described.row, described.column, 1, described.span);
        else
            caption = Controls::addField(grid, described.row, described.column, described.caption, made,
                                         described.span);
        if (described.flags & Hidden) {
            made->hide();
            if (caption)
                caption->hide();
        }
    }
    for (int i = 0; i + 1 < frame.stretches.size(); i += 2)
        grid->setColumnStretch(frame.stretches[i], frame.stretches[i + 1]);
    return group;
}

void TradeEntryWindow::addRow(const QList<TradeBox> &boxes, int stretchBefore)
{
    m_panel->addLayout(makeRow(boxes, stretchBefore));
}

// Lays the boxes side by side or one over another. `stretchBefore` is an index into `boxes`: the
// boxes from there on are pushed to the far end, and an index outside the list, such as -1, adds
// no stretch.
QBoxLayout *TradeEntryWindow::makeRow(const QList<TradeBox> &boxes, int stretchBefore,
                                      Qt::Orientation orientation)
{
    auto *row = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight
                                                             : QBoxLayout::TopToBottom);
    for (int i = 0; i < boxes.size(); ++i) {
        if (i == stretchBefore)
            row->addStretch(1);
        QWidget *made = makeBox(boxes[i]);
        if (boxes[i].flags & PlainCaption)
            row->addWidget(new QLabel(boxes[i].caption));
        else if (!captionsItself(boxes[i]))
            row->addWidget(Controls::caption(boxes[i].caption, made));
        row->addWidget(made, boxes[i].flags & Stretches ? 1 : 0);
        if (boxes[i].flags & Hidden)
            made->hide();
    }
    return row;
}

// The name is read from the widget, so setObjectName has to come before this call, as it does in
// addGrid and addList.
void TradeEntryWindow::addToPanel(QWidget *widget, int stretch)
{
    m_boxes.insert(widget->objectName(), widget);
    m_panel->addWidget(widget, stretch);
}

void TradeEntryWindow::addToPanel(QLayout *layout)
{
    m_panel->addLayout(layout);
}

void TradeEntryWindow::closeOn(const QString &exit)
{
    auto *button = box<QPushButton>(exit);
    setCancelButton(this, button);
    connect(button, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

void TradeEntryWindow::onClick(const QString &button, const std::function<void()> &act)
{
    connect(box<QPushButton>(button), &QPushButton::clicked, this, act);
}

// A combo reports typed and written text alike; `typedOnly` matters for line edits alone, where
// textEdited stays silent when code sets the text and textChanged does not.
void TradeEntryWindow::onChange(const QStringList &boxes, const std::function<void()> &act,
                                bool typedOnly)
{
    for (const QString &name : boxes) {
        if (auto *combo = box<QComboBox>(name))
            connect(combo, &QComboBox::editTextChanged, this, act);
        else if (typedOnly)
            connect(box<QLineEdit>(name), &QLineEdit::textEdited, this, act);
        else
            connect(box<QLineEdit>(name), &QLineEdit::textChanged, this, act);
    }
}

namespace {

// Hands the events of some types to a function: how a window of the
// skeleton watches a part without a filter of its own.
class EventHook : public QObject
{
public:
    // The hook is a child of the widget it watches and is deleted with it, so whatever `act`
    // captures has to live as long as that widget.
    EventHook(QObject *watched, QList<QEvent::Type> types, std::function<bool(QEvent *)> act)
        : QObject(watched), m_types(std::move(types)), m_act(std::move(act))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // True from `m_act` ends the event here and the watched widget does not get it; types not
        // asked for pass through without `m_act` being called.
        return m_types.contains(event->type()) && m_act(event);
    }

private:
    QList<QEvent::Type> m_types;
    std::function<bool(QEvent *)> m_act;
};

} // namespace

void TradeEntryWindow::onEvent(QWidget *watched, const QList<QEvent::Type> &types,
                               const std::function<bool(QEvent *)> &act)
{
    new EventHook(watched, types, act);
}

// One empty row is added after the cells for the totals, so 3 records make 4 rows and an empty
// list still makes 1.
void TradeEntryWindow::showListed(QTableWidget *grid, const QList<QStringList> &cells,
                                  const QList<TotalsAt> &totals)
{
    ClassFlexGrid::setGridRows(grid, QList<QStringList>(cells) << QStringList{});
    for (const TotalsAt &at : totals)
        ClassFlexGrid::writeTotalsRow(grid, at.column, at.figures);
}

void TradeEntryWindow::pickRowsWith(QTableWidget *grid, const std::function<void(int row)> &pick)
{
    connect(grid, &QTableWidget::cellDoubleClicked, this, [pick](int row) { pick(row); });
    onEvent(grid, {QEvent::KeyPress}, [grid, pick](QEvent *event) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(isEnterKey(key) && key->modifiers() == Qt::NoModifier) && !isPlainSpace(event))
            return false;
        // currentRow is -1 when no cell is current, and it may also be a totals row, so `pick` has
        // to check the row it gets.
        pick(grid->currentRow());
        return true;
    });
}

// Keeps `floating` in place over other parts: whenever one of them is moved, resized or focused,
// `place` is worked out anew. Returning false lets the part handle its event as usual.
void TradeEntryWindow::floatOver(QWidget *floating, const QList<QWidget *> &watched,
                                 const std::function<QRect()> &place)
{
    for (QWidget *part : watched)
        onEvent(part, {QEvent::Resize, QEvent::Move, QEvent::FocusIn}, [floating, place](QEvent *) {
            floating->setGeometry(place());
            floating->raise();
            return false;
        });
}

void TradeEntryWindow::fillBox(const QString &name, const Loaded<QStringList> &names)
{
    Controls::fillComboOrShow(box<QComboBox>(name), names, Controls::KeepText::Yes);
}

void TradeEntryWindow::enterBox(const QString &name)
{
    box(name)->setFocus();
    if (auto *edit = box<QLineEdit>(name))
        edit->selectAll();
}

bool TradeEntryWindow::ask(const QString &question)
{
    return Messages::askYesNo(question);
}

QWidget *TradeEntryWindow::panel() const
{
    return m_panel->parentWidget();
}

void TradeEntryWindow::addHeading(const QString &text)
{
    m_panel->addWidget(makeBox({"", BoxKind::Heading, text}));
}

QTableWidget *TradeEntryWindow::addGrid(const QStringList &captions, const QList<double> &shares,
                                        const QList<int> &rightAligned, const char *name,
                                        int stretch)
{
    auto *grid = new QTableWidget;
    grid->setObjectName(QLatin1String(name));
    ClassFlexGrid::setPickList(grid);
    ClassFlexGrid::setOneLineRows(grid);
    ClassFlexGrid::AdjustFLEXColumns(grid, captions, {}, false, 8, Qt::black, true);
    ClassFlexGrid::setColumnAlignment(grid, 0, Qt::AlignCenter);
    for (int i = 0; i + 1 < rightAligned.size(); i += 2)
        ClassFlexGrid::setRightAlignFLEXColumns(grid, rightAligned[i], rightAligned[i + 1]);
    ClassFlexGrid::shareColumns(grid, shares);
    addToPanel(grid, stretch);
    return grid;
}

// The widths are only put aside here; showList sets them once a query has succeeded.
PagedList *TradeEntryWindow::addList(const TradeList &described, const QList<int> &totalled,
                                     int stretch)
{
    auto *list = new PagedList(m_state.db());
    list->setObjectName(QLatin1String(described.name));
    list->list()->setCaptions(described.captions);
    list->list()->setRowNumberColumn(described.serialColumn);
    list->list()->setTotalColumns(totalled);
    m_listWidths.insert(list, described.widths);
    addToPanel(list, stretch);
    return list;
}

void TradeEntryWindow::showList(PagedList *list, const QString &sql, const QVariantList &values)
{
    if (list->list()->setQuery(sql, values))
        list->setColumnWidths(m_listWidths.value(list));
}

// Right-aligns from rightFrom to the last column: the ten captions of MSGrid with rightFrom 5 give
// the pair 5 and 9.
QTableWidget *TradeEntryWindow::addGrid(const TradeList &list, int stretch)
{
    return addGrid(list.captions, list.shares, {list.rightFrom, int(list.captions.size()) - 1},
                   list.name, stretch);
}

TypeAheadList *TradeEntryWindow::addPickList(
    const TradeList &list, const QString &typedIn, TypeAheadList::QueryBuilder query,
    QWidget *parent, std::function<void(const QVariant &, const QVariantList &)> picked)
{
    auto *typed = box<QLineEdit>(typedIn);
    auto *pickList = new TypeAheadList(m_state.db(), typed, std::move(query),
                                       [typed] { return typed->hasFocus(); }, parent);
    pickList->setObjectName(QLatin1String(list.name));
    pickList->list()->setCaptions(list.captions);
    pickList->list()->setRowNumberColumn(list.serialColumn);
    if (list.keyColumn >= 0)
        pickList->list()->setKeyColumn(list.keyColumn);
    // The widths are copied into the handler because `list` may be gone by the time the model
    // resets, and they are set again after every reset.
    connect(pickList->list(), &QAbstractItemModel::modelReset, pickList,
            [pickList, widths = list.widths] { pickList->setColumnWidths(widths); });
    // A pick without a valid key is dropped here, so `picked` can rely on having one.
    connect(pickList, &TypeAheadList::picked, this,
            [picked = std::move(picked)](const QVariant &key, const QVariantList &fields) {
                if (key.isValid())
                    picked(key, fields);
            });
    know(pickList);
    return pickList;
}

void TradeEntryWindow::addFooter(const QStringList &totals, int totalWidth, bool sunken,
                                 bool besideButtons, const QList<TradeBox> &buttons)
{
    auto *totalRow = new QHBoxLayout;
    // A hint line already made in a frame or row is kept; otherwise the footer makes one at its
    // left.
    if (!m_hint)
        totalRow->addWidget(makeBox({"LblMessage", BoxKind::Hint, {}}));
    totalRow->addStretch(1);
    totalRow->addWidget(Controls::caption(QStringLiteral("Grand Total")));
    for (const QString &name : totals) {
        QLabel *total = Controls::namedLabel(name.toLatin1().constData());
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(totalWidth);
        total->setFrameShape(sunken ? QFrame::Panel : QFrame::Box);
        if (sunken)
            total->setFrameShadow(QFrame::Sunken);
        m_boxes.insert(name, total);
        totalRow->addWidget(total);
    }
    // With `besideButtons` this stays the totals row itself, added to the panel once at the end.
    // Otherwise the totals row goes in first and a new row for the buttons follows below it.
    QHBoxLayout *buttonRow = totalRow;
    if (besideButtons) {
        totalRow->addSpacing(16);
    } else {
        m_panel->addLayout(totalRow);
        buttonRow = new QHBoxLayout;
        buttonRow->addStretch(1);
    }
    for (const TradeBox &described : buttons)
        buttonRow->addWidget(makeBox(described));
    m_panel->addLayout(buttonRow);
}

// Qt ties two widgets only when both are in the same window, so this comes after everything named
// has been made and placed. A list of n names makes n - 1 links.
void TradeEntryWindow::chainTabs(const QStringList &names)
{
    for (int i = 1; i < names.size(); ++i)
        setTabOrder(box(names[i - 1]), box(names[i]));
}

// An empty `detailStyle` hides LblDetail instead of showing it unstyled. A window without that
// label or without a hint line is passed over.
void TradeEntryWindow::styleLines(const QString &hintStyle, const QString &detailStyle)
{
    if (m_hint)
        m_hint->setStyleSheet(hintStyle);
    if (QWidget *detail = box(QStringLiteral("LblDetail"))) {
        detail->setStyleSheet(detailStyle);
        detail->setVisible(!detailStyle.isEmpty());
    }
}

// Each field is watched twice: the event filter follows its focus for the bold dates and the
// hints, while onLeave calls `left`. A hint shows only for a box that is watched, and it needs a
// hint line to have been made.
void TradeEntryWindow::watchFields(const QStringList &names,
                                   const QList<QPair<QString, QString>> &hints)
{
    for (const QString &name : names) {
        QWidget *field = box(name);
        field->installEventFilter(this);
        InputFilter::onLeave(field, [this, field] { left(field); });
    }
    for (const auto &[name, hint] : hints)
        m_hints.insert(box(name), hint);
}

bool TradeEntryWindow::event(QEvent *event)
{
    if (activatedAnew(this, event) && m_maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    return QWidget::event(event);
}

bool TradeEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    followFieldFocus(
        this, watched, event, [this](QObject *field) { fieldEntered(field); },
        [this](QObject *field) { fieldLeft(field); });
    return QWidget::eventFilter(watched, event);
}

void TradeEntryWindow::fieldEntered(QObject *field)
{
    auto *widget = qobject_cast<QWidget *>(field);
    if (qobject_cast<QDateEdit *>(field)) {
        Controls::setBold(widget, true);
    } else if (m_hints.contains(field)) {
        m_hint->setText(m_hints.value(field));
        m_hint->show();
    }
    entered(widget);
}

void TradeEntryWindow::fieldLeft(QObject *field)
{
    auto *widget = qobject_cast<QWidget *>(field);
    // Qt sends the focus-out of the old field before the focus-in of the new one, so hiding the
    // line here does not take away the next field's hint.
    if (qobject_cast<QDateEdit *>(field))
        Controls::setBold(widget, false);
    else if (m_hint)
        m_hint->hide();
}
