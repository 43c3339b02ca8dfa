#include "widgets/FrameLook.h"

#include "support/WindowProbe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window holding a frame with a caption and a box, and a second caption
// and box added once the window shows, as a window adds a part later.
struct FramedWindow
{
    QWidget window;
    QGroupBox *frame = new QGroupBox(QStringLiteral("Frame"));
    QLabel *caption = new QLabel(QStringLiteral("Caption"));
    QLineEdit *box = new QLineEdit;
    QLabel *laterCaption = new QLabel(QStringLiteral("Later"));
    QLineEdit *laterBox = new QLineEdit;

    void show()
    {
        auto *fields = new QGridLayout(frame);
        fields->addWidget(caption, 0, 0);
        fields->addWidget(box, 0, 1);
        (new QVBoxLayout(&window))->addWidget(frame);
        EXPECT_TRUE(activate(&window));
        fields->addWidget(laterCaption, 1, 0);
        fields->addWidget(laterBox, 1, 1);
        laterCaption->show();
        laterBox->show();
    }
};

} // namespace

// Each look reaches the frame's controls as they show, the ones added after
// the window showed too, and leaves what it does not style as it was.
TEST(FrameLook, TheFramesControlsTakeTheirLookAsTheyShow)
{
    {
        SCOPED_TRACE("bold captions");
        FramedWindow w;
        FrameLook::boldCaptions(w.frame);
        w.show();
        for (QLabel *caption : {w.caption, w.laterCaption}) {
            EXPECT_TRUE(caption->font().bold());
            EXPECT_EQ(caption->margin(), 3);
        }
        EXPECT_FALSE(w.box->font().bold());
        EXPECT_FALSE(w.frame->font().bold());
    }
    {
        SCOPED_TRACE("bold title");
        FramedWindow w;
        FrameLook::boldTitle(w.frame);
        w.show();
        EXPECT_TRUE(w.frame->font().bold());
        for (QWidget *control : std::initializer_list<QWidget *>{w.caption, w.box, w.laterCaption,
                                                                 w.laterBox})
            EXPECT_FALSE(control->font().bold()) << control->metaObject()->className();
    }
    {
        SCOPED_TRACE("coloured title");
        FramedWindow w;
        QPalette windowColours = w.window.palette();
        windowColours.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0xC0));
        w.window.setPalette(windowColours);
        FrameLook::colouredTitle(w.frame, Qt::blue);
        w.show();
        EXPECT_EQ(w.frame->palette().color(QPalette::WindowText), QColor(Qt::blue));
        for (QWidget *control : std::initializer_list<QWidget *>{w.caption, w.box, w.laterCaption,
                                                                 w.laterBox}) {
            EXPECT_EQ(control->palette().color(QPalette::WindowText),
                      windowColours.color(QPalette::WindowText));
            EXPECT_EQ(control->palette().color(QPalette::Window), QColor(0xFF, 0xE0, 0xC0));
        }
    }
}
