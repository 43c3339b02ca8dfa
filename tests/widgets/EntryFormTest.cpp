/*
 * Drives an EntryForm through adding, picking, editing, deleting and cancelling, and checks the
 * mode, key, buttons, field and refresh count that result. The first test runs a table of steps on
 * one shared window, so each row starts from the state the row before it left. The form acts on
 * the window through hooks that clear the field, refresh the list and switch editing on or off.
 * The second test walks a similar path with a form that leaves the window's buttons alone.
 */
#include "widgets/EntryForm.h"
#include "widgets/WindowHelpers.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Mode = EntryForm::Mode;

// A small entry window: one field, the standard buttons, and a list that
// counts its refreshes.
struct Window
{
    Window()
        : form(&widget, {[this] { field->clear(); }, [this] { ++refreshes; },
                         [this](bool editing) { field->setEnabled(editing); }})
    {
        for (const char *name : {"CmdAdd", "CmdEdit", "CmdDelete", "cmdSave", "cmdCancel", "CmdExit"}) {
            auto *b = new QPushButton(QString::fromLatin1(name), &widget);
            b->setObjectName(QString::fromLatin1(name));
        }
        // The buttons do not exist yet while form is constructed, so their starting state is set
        // here, once all six are made.
        form.browse();
    }
    bool enabled(const char *name) { return findButton(&widget, name)->isEnabled(); }

    // Declared ahead of field and form, which are both built from its address; members are
    // destroyed in reverse, so it also outlives the form.
    QWidget widget;
    QLineEdit *field = new QLineEdit(&widget);
    EntryForm form;
    int refreshes = 0;
};

struct Step
{
    const char *what;
    std::function<void(Window &)> act;
    Mode mode;
    bool editButtons; // Save and Cancel enabled, Add, Edit, Delete and Exit not
    // An invalid QVariant, written {} in the table, means no key is held.
    QVariant key;
    QString field;
    // A running total, not a count per step: it reaches 1, 2 and 3 after Save, Update and Delete,
    // and Cancel adds nothing.
    int refreshes;
};

} // namespace

TEST(EntryForm, AddSavePickUpdateDeleteAndCancelThroughTheSkeleton)
{
    ScriptedMessages messages;
    // A refused or failed result leaves the mode, key and text as they were; a success returns to
    // Browse, drops the key, clears the field and refreshes once.
    const Step steps[] = {
        {"Add", [](Window &w) { w.form.startAdd(); }, Mode::Add, true, {}, "", 0},
        {"type", [](Window &w) { w.field->setText("Crocin"); }, Mode::Add, true, {}, "Crocin", 0},
        {"refused save", [](Window &w) { w.form.finish(ActionResult::refused("Please Enter Name")); },
         Mode::Add, true, {}, "Crocin", 0},
        {"Save", [](Window &w) { w.form.finish(ActionResult::succeeded("Saved!")); }, Mode::Browse,
         false, {}, "", 1},
        {"Edit with nothing picked", [](Window &w) { EXPECT_FALSE(w.form.startEdit()); },
         Mode::Browse, false, {}, "", 1},
        {"pick", [](Window &w) { w.form.picked("Crocin"); w.field->setText("Crocin"); },
         Mode::Browse, false, "Crocin", "Crocin", 1},
        {"Edit", [](Window &w) { EXPECT_TRUE(w.form.startEdit()); }, Mode::Edit, true, "Crocin",
         "Crocin", 1},
        {"failed update", [](Window &w) { w.form.finish(ActionResult::failed("The item could not be saved.")); },
         Mode::Edit, true, "Crocin", "Crocin", 1},
        {"Update", [](Window &w) { w.form.finish(ActionResult::succeeded("Updated")); }, Mode::Browse,
         false, {}, "", 2},
        {"pick again", [](Window &w) { w.form.picked("Dolo"); w.field->setText("Dolo"); },
         Mode::Browse, false, "Dolo", "Dolo", 2},
        {"Delete", [](Window &w) { w.form.finish(ActionResult::succeeded("Deleted")); }, Mode::Browse,
         false, {}, "", 3},
        {"Add then Cancel", [](Window &w) { w.form.startAdd(); w.field->setText("x"); w.form.cancel(); },
         Mode::Browse, false, {}, "", 3},
        {"Add then pick", [](Window &w) { w.form.startAdd(); w.form.picked("Dolo"); w.field->setText("Dolo"); },
         Mode::Browse, false, "Dolo", "Dolo", 3},
        {"Add then pick as an edit",
         [](Window &w) {
             // A plain pick during an add ends in Browse, as in the row above; with
             // PickWhileAdding::Edit the add becomes an edit of the picked key.
             w.form.startAdd();
             w.form.picked("Crocin", EntryForm::PickWhileAdding::Edit);
             w.field->setText("Crocin");
         },
         Mode::Edit, true, "Crocin", "Crocin", 3},
        {"pick while editing", [](Window &w) { w.form.picked("Dolo"); w.field->setText("Dolo"); },
         Mode::Edit, true, "Dolo", "Dolo", 3},
    };
    Window w;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act(w);
        EXPECT_EQ(w.form.mode(), step.mode);
        for (const char *name : {"cmdSave", "cmdCancel"})
            EXPECT_EQ(w.enabled(name), step.editButtons) << name;
        for (const char *name : {"CmdAdd", "CmdEdit", "CmdDelete", "CmdExit"})
            EXPECT_EQ(w.enabled(name), !step.editButtons) << name;
        EXPECT_EQ(w.field->isEnabled(), step.editButtons);
        EXPECT_EQ(w.form.key(), step.key);
        EXPECT_EQ(w.field->text(), step.field);
        EXPECT_EQ(w.refreshes, step.refreshes);
    }
    // Refused, failed and successful results all show their text, while cancelling, or Edit with
    // nothing picked, shows none.
    EXPECT_EQ(messages.shown(), (QStringList{"Please Enter Name", "Saved!",
                                             "The item could not be saved.", "Updated", "Deleted"}));
}

// A window whose one button adds or updates by the mode keeps its buttons as
// they are through every step; the mode, the key and the hooks still follow.
TEST(EntryForm, AWindowWithItsOwnButtonsKeepsThemThroughEveryStep)
{
    ScriptedMessages messages;
    QWidget widget;
    auto *field = new QLineEdit(&widget);
    int refreshes = 0;
    // The editing hook is left empty, so startAdd, picked and startEdit have to work without one.
    EntryForm form(&widget, {[field] { field->clear(); }, [&refreshes] { ++refreshes; }, {}},
                   EntryForm::Buttons::Own);
    QList<QPushButton *> buttons;
    for (const char *name : {"CmdAdd", "CmdDelete", "CmdExit", "cmdSave", "cmdCancel"}) {
        buttons << new QPushButton(QString::fromLatin1(name), &widget);
        buttons.last()->setObjectName(QString::fromLatin1(name));
    }
    setCancelButton(&widget, buttons.at(2));

    // The order matters: the pick ends the add in Browse holding the key "Main", which lets
    // startEdit succeed, and the successful finish gives the one refresh counted below.
    const std::function<void()> steps[] = {
        [&] { form.browse(); },
        [&] { form.startAdd(); },
        [&] { form.picked("Main"); },
        [&] { EXPECT_TRUE(form.startEdit()); },
        [&] { EXPECT_TRUE(form.finish(ActionResult::succeeded("Updated"))); },
        [&] { form.cancel(); },
    };
    for (const auto &step : steps) {
        step();
        for (QPushButton *button : buttons)
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(defaultButtonOf(field), nullptr);
        EXPECT_EQ(cancelButtonOf(field), buttons.at(2));
    }
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_FALSE(form.hasKey());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(messages.shown(), QStringList{"Updated"});
}
