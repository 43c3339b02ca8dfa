#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// A card of the commands and their keys. Its left column lights up under the
// mouse.
class frmHelp : public QWidget
{
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);

    // Every row label of the left column back to green.
    void Green();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct LeftRow
    {
        QLabel *command;
        QLabel *key; // nullptr for a row without a key label
    };
    QList<LeftRow> m_leftRows;
};
