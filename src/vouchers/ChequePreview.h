#pragma once

#include "vouchers/ChequePrint.h"

#include <QPointer>

class QWidget;
class ReportPreview;

// The cheque a window prints for what is on screen, shown in one preview the
// window reuses; a cheque no leaf can carry is refused with its message and
// the focus on the box at fault.
class ChequePreview
{
public:
    void show(QWidget *window, const ChequePrint::Cheque &cheque);

private:
    QPointer<ReportPreview> m_preview;
};
