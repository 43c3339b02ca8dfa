#pragma once

#include "sales/SlipChoiceWindow.h"

// "-::- Delete Bills -::-": a stored bill, chosen by client and slip, deleted
// with everything it wrote.
class frmReturnBill : public SlipChoiceWindow
{
    Q_OBJECT

public:
    explicit frmReturnBill(AppState &state, QWidget *parent = nullptr);

protected:
    void okClicked() override;
};
