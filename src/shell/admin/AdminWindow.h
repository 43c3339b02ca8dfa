#pragma once

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QWidget>


// What the administration windows share: their back colour, a default button
// that Enter presses and a cancel button that Esc presses, closing (also when
// the window sits in a sub-window of the main window), and showing a result.
class AdminWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AdminWindow(QWidget *parent = nullptr);

    // The colours the windows are painted in.
    static QColor peach() { return QColor(0xFF, 0xE0, 0xC0); }
    static QColor grey() { return QColor(0xDE, 0xEA, 0xEF); }

    void setDefaultButton(QPushButton *button);
    QPushButton *defaultButton() const { return m_default; }
    void setCancelButton(QPushButton *button);

    // Closes the window, or the sub-window that holds it.
    void closeWindow();

protected:
    void setBackColour(const QColor &colour);
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
};
