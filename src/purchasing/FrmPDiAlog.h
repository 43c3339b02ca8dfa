#pragma once

#include "purchasing/PurchasePicker.h"

#include <QWidget>

#include <optional>

struct AppState;
class QComboBox;
class QLabel;
class QPushButton;

// The picker that leads to the purchase window: a pending purchase order,
// or a stored purchase (the default), chosen by its number with its date
// and supplier shown beside it. Proceed opens the purchase window with the
// choice as its values: an order as PurchaseOrder, a purchase as PurchaseId,
// which shows that purchase. The rules live in PurchasePicker.
class FrmPDiAlog : public QWidget
{
    Q_OBJECT

public:
    using Mode = PurchasePicker::Mode;

    explicit FrmPDiAlog(AppState &state, QWidget *parent = nullptr);

    // Lists the numbers of `mode` afresh; the caption names the mode.
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    void proceed();

private:
    void numberChanged();

    AppState &m_state;
    Mode m_mode = Mode::OldPurchases;
    std::optional<PurchasePicker::Choice> m_choice;

    QComboBox *m_number = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_supplier = nullptr;
    QPushButton *m_proceed = nullptr;
};
