#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What a window's plain class (a document on screen, its rules without
// widgets) and its window say to each other: which event of which box runs
// which step of the class, and what a step changed on screen, for the window
// to show. The boxes are named by their object names.

// When a box runs a step: its text changed, typed or written by the window;
// the user left it for another field (InputFilter::onLeave: never the focus
// moved by code); an entry of its list was picked (by mouse or arrow keys;
// typing is no pick); the focus came into it from another field; the focus
// went from it by any way, for what the box shows only while it has it.
enum class BoxEvent { Changed, Left, Picked, Entered, FocusLost };

template<typename Screen>
struct BoxReaction
{
    const char *box;
    BoxEvent event;
    void (Screen::*step)();
};

// What the steps since the window last looked changed: the kind's own parts
// (`parts`, its bound boxes and grids, which the window shows itself), the
// texts of labels, buttons and boxes (written without their change
// reaction), worked-out figures (shown as Controls::showFigure shows them,
// a box that already reads so keeping its text), parts shown or hidden,
// enabled or not, the box that takes the focus, whether the document is on
// screen as stored (nothing unsaved), and what could not be read, a text
// each. Later entries for one box win.
struct ScreenChanges
{
    unsigned parts = 0;
    QList<QPair<QString, QString>> texts;
    QList<QPair<QString, double>> figures;
    QList<QPair<QString, bool>> shown;
    QList<QPair<QString, bool>> enabled;
    QString focus;
    bool stored = false;
    QStringList failures;
};
