// The main of a rule test binary: rules need no more than a QCoreApplication,
// and get no more, so that nothing in them can lean on a window.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
