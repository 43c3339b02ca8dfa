/*
 * Builds a static help card out of the kSections table. The constructor turns each section into a
 * heading bar and a group of row labels, stacked in one of two fixed-width columns. Rows of the
 * left column are also recorded in m_leftRows, and their command labels report to the window
 * through an event filter. Entering such a label turns the recorded rows green and then that one
 * row magenta, while a mouse move delivered to the window itself turns them green again. Which row
 * is lit is kept nowhere but in the labels' palettes.
 */
#include "shell/admin/frmHelp.h"

#include "widgets/WindowHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace {

const QColor kGreen(0x00, 0x80, 0x00);
const QColor kMagenta(0xFF, 0x00, 0xFF);
const QColor kRowBack(0xFF, 0xE0, 0xC0);

constexpr int kColumnWidth = 380;  // each column's frame
constexpr int kSectionWidth = 348; // heading bars and group frames
constexpr int kCommandWidth = 236;
constexpr int kKeyWidth = 108;
constexpr int kLeftMargin = 8;
// The gap between the columns is worked out from this: 688 - 8 - 380 leaves 300 pixels.
constexpr int kRightColumnAt = 688; // from the window's left edge

// A row of the card: its command and its key. `key` is nullptr where the row
// has no key label, and empty where the label is there but blank.
struct Row
{
    // Both texts are read as Latin-1, so a character outside that set would show garbled.
    const char *command;
    const char *key;
};

struct Section
{
    // Also decides whether the section's rows light up, since only left rows are recorded and
    // filtered.
    bool left;
    const char *heading;
    std::vector<Row> rows;
};

// Sections stack in their column in the order they stand here. The keys are display text only;
// changing one here binds no shortcut.
const Section kSections[] = {
    {true, "Main", {{"Log In Admin", "F12"}, {"Log In User", "F11"}, {"Log Off", "F9"},
                    {"Exit", "Alt + F4"}}},
    {true, "Administrator", {{"Terms & Conditions for Bills", nullptr}, {"Merge Data", nullptr},
                             {"New User", "Ctrl + N"}, {"Change Password", nullptr},
                             {"Setting", "Ctrl + Ins"}, {"Back Image", ""}}},
    {true, "Master", {{"Tax Master", "Ctrl + T"}, {"Unit Master", "Ctrl + U"},
                      {"Go down Location", "Ctrl + L  "}, {"Supplier Information", nullptr},
                      {"Item Master", "Ctrl + I   "}, {"Customer Information", "Ctrl + M  "},
                      {"Address Book", ""}, {"Backup", ""}}},
    {true, "Purchase", {{"Production", ""}, {"Purchase Order", "Ctrl + O"},
                        {"Purchase Section", "Ctrl + P"}, {"Payment Made", "Shift + F5"}}},
    {false, "Sales", {{"Sale Order", ""}, {"Stock Transfer", "Ctrl + F"}, {"Sales", "Ctrl + S"},
                      {"Pending Bills", nullptr}, {"Delete Bills", nullptr},
                      {"Customer Replacement", "Ctrl + F1"},
                      {"Company Replacement", "Ctrl + F2"}, {"Amount Receipt ", "Ctrl + R"}}},
    {false, "Reports ", {{"Show Old Bills", "F3"}, {"Day Book", "F2"}, {"Item List", ""},
                         {"Customer Rate List", "F5"}, {"Client Wise Sale History", "F6"},
                         {"Date Wise Sale History", "F7"}, {"Sale Ledger", "Shift + F1"},
                         {"Purchase Ledger", "Shift + F2"},
                         {"Location Wise Stock (Raw)", "Shift + F3"},
                         {"Location Wise Stock (Finished)", "Shift + F4"},
                         {"Stock Analysis", "F8"}, {"Back Log", "Ctrl + B"},
                         {"Envelop Printing", ""}, {"Payment Remainder ", nullptr}}},
    {false, "Help", {{"Calculator", ""}, {"Help", "F1"}, {"About Us", "Ctrl + O"},
                     {"System Information", "Shift+Ctrl+F1"}}},
};

QFont timesBold(double points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // Works on a copy of the widget's own palette, so its other colours are kept.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setColours(QWidget *widget, const QColor &back, const QColor &text)
{
    paintBackground(widget, back);
    setTextColour(widget, text);
}

QLabel *rowLabel(const QString &text, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(text);
    label->setFont(timesBold(12));
    setColours(label, kRowBack, kGreen);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

frmHelp::frmHelp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("-::- Help -::-"));
    // Closing deletes the window, so it must be created with new, and a pointer kept to it dangles
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);
    setColours(this, Qt::white, Qt::black);
    // Without tracking, moves would arrive only while a button is held, and a lit row would not go
    // back to green on plain movement.
    setMouseTracking(true);

    QVBoxLayout *columns[2] = {new QVBoxLayout, new QVBoxLayout};
    for (const Section &section : kSections) {
        QVBoxLayout *column = columns[section.left ? 0 : 1];
        auto *heading = new QLabel(QString::fromLatin1(section.heading));
        heading->setFont(timesBold(14.25));
        setColours(heading, kGreen, Qt::white);
        heading->setAlignment(Qt::AlignCenter);
        heading->setFixedSize(kSectionWidth, 25);
        column->addWidget(heading);

        auto *group = new QWidget;
        setColours(group, Qt::white, Qt::black);
        group->setFixedWidth(kSectionWidth);
        auto *rows = new QVBoxLayout(group);
        rows->setContentsMargins(2, 2, 2, 2);
        rows->setSpacing(1);
        for (const Row &row : section.rows) {
            auto *line = new QHBoxLayout;
            line->setSpacing(0);
            const QString command = QString::fromLatin1(row.command);
            // Without a key the command fills the row: 348 less the group's two margins of 2 is
            // 344, the same as 236 + 108 with a key.
            QLabel *commandLabel =
                rowLabel(command, row.key ? kCommandWidth : kSectionWidth - 4, Qt::AlignLeft);
            line->addWidget(commandLabel);
            QLabel *keyLabel = nullptr;
            // Tests the pointer, not the text: an empty key still gets its label, so the row keeps
            // its coloured strip at full width.
            if (row.key) {
                keyLabel = rowLabel(QString::fromLatin1(row.key), kKeyWidth, Qt::AlignRight);
                line->addWidget(keyLabel);
            }
            line->addStretch();
            rows->addLayout(line);
            if (section.left) {
                commandLabel->installEventFilter(this);
                m_leftRows.append(LeftRow{commandLabel, keyLabel});
            }
        }
        column->addWidget(group);
        column->addSpacing(6);
    }

    QWidget *frames[2];
    for (int i = 0; i < 2; ++i) {
        columns[i]->addStretch();
        // Side margins of 16 leave 380 - 32 = 348, exactly kSectionWidth.
        columns[i]->setContentsMargins(16, 8, 16, 8);
        frames[i] = new QWidget;
        frames[i]->setFixedWidth(kColumnWidth);
        // The column and its labels have had no parent so far; installing the layout hands them to
        // the frame, which frees them with the window.
        frames[i]->setLayout(columns[i]);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kLeftMargin, 8, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(frames[0]);
    layout->addSpacing(kRightColumnAt - kLeftMargin - kColumnWidth);
    layout->addWidget(frames[1]);
    layout->addStretch();
}

// Repaints all recorded rows instead of remembering the lit one, so there is no current row to
// keep in step.
void frmHelp::Green()
{
    for (const LeftRow &row : m_leftRows) {
        setTextColour(row.command, kGreen);
        if (row.key)
            setTextColour(row.key, kGreen);
    }
}

bool frmHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        for (const LeftRow &row : m_leftRows) {
            // Only command labels carry the filter, so entering a key label changes nothing.
            if (row.command != watched)
                continue;
            // Has to come before the magenta, or it would wipe the new highlight along with the
            // old one.
            Green();
            setTextColour(row.command, kMagenta);
            if (row.key && !row.key->text().isEmpty())
                setTextColour(row.key, kMagenta);
        }
    }
    // The event is only observed; the base class's false lets the label handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void frmHelp::mouseMoveEvent(QMouseEvent *event)
{
    Green();
    QWidget::mouseMoveEvent(event);
}
