/*
 * Checks, by counting the windows made and raised, when the registry builds a window and when it
 * hands back an open one.
 */
#include "core/widgets/WindowRegistry.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(WindowRegistry, SharedWindowOnceEnquiryAnewUnknownNothing)
{
    WindowRegistry registry;
    int made = 0;
    registry.add("FrmItems", [&] { ++made; return new QLabel("items"); });
    registry.add("FrmEnquiry", [&] { ++made; return new QLabel("enquiry"); },
                 WindowRegistry::Instance::NewEachTime);
    QList<QWidget *> hosted;
    int raised = 0;
    registry.setHost([&](QWidget *w) { hosted << w; }, [&](QWidget *) { ++raised; });

    QWidget *first = registry.open("FrmItems");
    EXPECT_EQ(registry.open("FrmItems"), first);
    EXPECT_EQ(raised, 1);
    EXPECT_NE(registry.open("FrmEnquiry"), registry.open("FrmEnquiry"));
    // One shared items label and two enquiry labels.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(registry.open("FrmNothing"), nullptr);

    delete first; // a closed window is made again
    EXPECT_EQ(registry.find("FrmItems"), nullptr);
    EXPECT_NE(registry.open("FrmItems"), nullptr);
    EXPECT_EQ(made, 4);
    // The first hosted window was deleted above, so the list is freed from index 1 to avoid
    // deleting it twice.
    qDeleteAll(hosted.mid(1));
}
