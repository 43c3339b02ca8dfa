#pragma once

#include <QWidget>

class QPushButton;

// What the administration windows share beyond the shared window helpers:
// Enter that reaches the window itself (from a list, say) presses the button
// with the focus, else the default button; Esc that reaches it presses the
// cancel button (see setDefaultButton and setCancelButton). A window closed
// is deleted.
class AdminWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AdminWindow(QWidget *parent = nullptr);

    // The enabled default button Enter presses; nullptr when there is none.
    QPushButton *defaultButton() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
