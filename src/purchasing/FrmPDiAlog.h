#pragma once

#include "purchasing/PurchasePicker.h"

#include <QWidget>

#include <functional>
#include <optional>

struct AppState;
class QComboBox;
class QLabel;
class QPushButton;

// The picker that leads to the purchase window: a pending purchase order,
// or a stored purchase (the default), chosen by its number with its date
// and supplier shown beside it. Proceed hands the choice over and opens the
// purchase window. The rules live in PurchasePicker.
class FrmPDiAlog : public QWidget
{
    Q_OBJECT

public:
    using Mode = PurchasePicker::Mode;

    explicit FrmPDiAlog(AppState &state, QWidget *parent = nullptr);

    // Lists the numbers of `mode` afresh; the caption names the mode.
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    // Shows the purchase `purchaseId` in the purchase window once it is open.
    // By default the window's `openByPurchaseId(qint64, bool readOnly)` is
    // invoked by name (a Q_INVOKABLE or slot), so the picker needs no header
    // of the purchase window; replaced in tests.
    using ReopenPurchase = std::function<bool(QWidget *purchaseWindow, qint64 purchaseId)>;
    static ReopenPurchase &reopenPurchase();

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
