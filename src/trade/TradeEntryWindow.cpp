#include "trade/TradeEntryWindow.h"

#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TradeEntryWindow::TradeEntryWindow(AppState &state, const TradeLook &look, QWidget *parent)
    : QWidget(parent), m_state(state), m_maximized(look.maximized)
{
    setObjectName(QLatin1String(look.name));
    setWindowTitle(look.title);
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *panel = centredPanel(this, "FramMain", look.widthTwips, look.heightTwips);
    m_panel = new QVBoxLayout(panel);
    m_panel->setContentsMargins(8, 8, 8, 8);
    paintBackground(this, look.background ? ClassFlexGrid::fromBgr(look.background)
                                          : windowBackColour());
}

QWidget *TradeEntryWindow::makeBox(const TradeBox &spec)
{
    using namespace Controls;
    QWidget *made = nullptr;
    switch (spec.kind) {
    case BoxKind::Combo:
        made = typedCombo(spec.name);
        break;
    case BoxKind::Number:
        made = numberEdit(spec.name, spec.length);
        break;
    case BoxKind::Computed: {
        // Worked out, and never cut: an amount may be longer than what is
        // typed.
        QLineEdit *computed = numberEdit(spec.name);
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
        made = computed;
        break;
    }
    case BoxKind::Date:
        made = Controls::dateBox(spec.name);
        break;
    case BoxKind::Label:
        made = namedLabel(spec.name);
        break;
    case BoxKind::Hint: {
        m_hint = namedLabel(spec.name);
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->hide();
        made = m_hint;
        break;
    }
    case BoxKind::Button:
        made = button(spec.name, spec.caption);
        break;
    }
    m_boxes.insert(QLatin1String(spec.name), made);
    return made;
}

QGroupBox *TradeEntryWindow::addFrame(const TradeFrame &frame)
{
    auto *group = new QGroupBox;
    group->setObjectName(QLatin1String(frame.name));
    auto *grid = new QGridLayout(group);
    for (const TradeBox &spec : frame.boxes) {
        QWidget *made = makeBox(spec);
        if (spec.caption.isEmpty() || spec.kind == BoxKind::Button)
            grid->addWidget(made, spec.row, spec.column, 1, spec.span);
        else
            Controls::addField(grid, spec.row, spec.column, spec.caption, made, spec.span);
    }
    for (int i = 0; i + 1 < frame.stretches.size(); i += 2)
        grid->setColumnStretch(frame.stretches[i], frame.stretches[i + 1]);
    m_panel->addWidget(group);
    return group;
}

QTableWidget *TradeEntryWindow::addGrid(const QStringList &captions, const QList<double> &shares,
                                        const QList<int> &rightAligned)
{
    auto *grid = new QTableWidget;
    grid->setObjectName(QStringLiteral("Grid1"));
    ClassFlexGrid::setPickList(grid);
    ClassFlexGrid::setOneLineRows(grid);
    ClassFlexGrid::AdjustFLEXColumns(grid, captions, {}, false, 8, Qt::black, true);
    ClassFlexGrid::setColumnAlignment(grid, 0, Qt::AlignCenter);
    for (int i = 0; i + 1 < rightAligned.size(); i += 2)
        ClassFlexGrid::setRightAlignFLEXColumns(grid, rightAligned[i], rightAligned[i + 1]);
    ClassFlexGrid::shareColumns(grid, shares);
    m_boxes.insert(grid->objectName(), grid);
    m_panel->addWidget(grid, 1);
    return grid;
}

void TradeEntryWindow::addFooter(const QStringList &totals, int totalWidth, bool sunken,
                                 bool besideButtons, const QList<TradeBox> &buttons)
{
    auto *totalRow = new QHBoxLayout;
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
    QHBoxLayout *buttonRow = totalRow;
    if (besideButtons) {
        totalRow->addSpacing(16);
    } else {
        m_panel->addLayout(totalRow);
        buttonRow = new QHBoxLayout;
        buttonRow->addStretch(1);
    }
    for (const TradeBox &spec : buttons)
        buttonRow->addWidget(makeBox(spec));
    m_panel->addLayout(buttonRow);
}

void TradeEntryWindow::chainTabs(const QStringList &names)
{
    for (int i = 1; i < names.size(); ++i)
        setTabOrder(box(names[i - 1]), box(names[i]));
}

void TradeEntryWindow::styleLines(const QString &hintStyle, const QString &detailStyle)
{
    m_hint->setStyleSheet(hintStyle);
    if (QWidget *detail = box(QStringLiteral("LblDetail"))) {
        detail->setStyleSheet(detailStyle);
        detail->setVisible(!detailStyle.isEmpty());
    }
}

void TradeEntryWindow::watchFields(const QStringList &names,
                                   const QList<QPair<QString, QString>> &hints)
{
    for (const QString &name : names)
        box(name)->installEventFilter(this);
    for (const auto &[name, hint] : hints)
        m_hints.insert(box(name), hint);
}

bool TradeEntryWindow::event(QEvent *event)
{
    if (m_maximized && event->type() == QEvent::WindowActivate)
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
    if (qobject_cast<QDateEdit *>(field))
        Controls::setBold(widget, false);
    else
        m_hint->hide();
    left(widget);
}
