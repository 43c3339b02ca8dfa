// The main of a window test binary: a QApplication on the offscreen platform,
// so that widget tests and the plain tests beside them run alike.
#include "widgets/WindowRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A value a window does not take is an opener's fault, which the program
    // would drop unseen: here it fails the test that opened the window.
    WindowRegistry::setUndeclaredValueReport([](const QString &window, const QString &value) {
        ADD_FAILURE() << window.toStdString() << " was handed " << value.toStdString()
                      << ", a value it does not take";
    });
    return RUN_ALL_TESTS();
}
