#pragma once

#include "core/ActionResult.h"
#include "widgets/Controls.h"
#include "widgets/FieldBindings.h"
#include "widgets/OpenedWithValues.h"
#include "trade/BillWindow.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleBillStore.h"
#include "sales/SaleLineEditor.h"
#include "sales/SaleOnScreen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

struct AppState;
class QPlainTextEdit;
class QTimeEdit;

// What the retail and the wholesale bill windows share: the frames laid out
// from the policy's tables, the line editor and its boxes, the bill grid,
// the totals boxes, the sale-order grid, the header and the typed totals
// bound to the bill by one table each, the boxes' reactions, and the
// handling of Add, Update, Cancel, Delete and the grid pick on the one bill
// service under the window's policy. Each window places the frames, adds
// its own boxes to the tables and its own reactions.
//
// Other windows open a stored bill in it by its issue slip, as the values
// SaleSlip and ReadOnly of WindowRegistry::instance().open(policy.window,
// values), never by writing a box alone.
class SaleBillWindow : public BillWindow, public OpenedWithValues
{
    Q_OBJECT

public:
    // SaleSlip, with ReadOnly: that stored bill, as openSlip opens it, once
    // "Want To Continue..." is answered Yes where the window holds a bill
    // not saved.
    QList<QLatin1String> valuesTaken() const override;
    void openWith(const QVariantMap &values) override;

    const SaleBill &bill() const { return m_screen.bill; }
    const SaleLineEditor &line() const { return m_screen.line; }

protected:
    SaleBillWindow(AppState &state, const BillPolicy &policy, QWidget *parent);

    SaleBillStore store() const;
    // What the steps changed: the window's own parts, then the rest.
    void showChanged() override;
    // Each reaction of the table run as a step.
    void reactAll(const QList<BoxReaction<SaleOnScreen>> &reactions);
    // The stored bill of an issue slip into the window; `readOnly` turns the
    // slip strip, Add, Delete and Save off (setChanging).
    void openSlip(qint64 slip, bool readOnly);
    // "&New Invoice": the next bill of the kind numbered and made ready.
    void newInvoice();
    // A frame under its object name.
    static QGroupBox *frame(const char *name, const QString &caption = {});

    // The frames of the policy's layout, made after the editor's boxes (and
    // any box the tables place by name, known by the window): the slip
    // strip `Frame1` (m_slipStrip), the line editor with its buttons, and
    // these, which the window places with the grid.
    struct Frames
    {
        QGroupBox *party = nullptr;
        QGroupBox *totals = nullptr;
        QList<QGroupBox *> own;
    };
    Frames layOutFrames();
    // The header's boxes bound to the bill beside the slip (the bill number,
    // date, party and bill tax type; a window adds its own rows before the
    // frames are made), and the typed totals' (the discount pair and the
    // charges; the window adds its own).
    FieldBindings<SaleBill> m_headerBoxes;
    FieldBindings<BillTotals> m_typedTotals;

    // Whether the bill shown may be changed here. A stored bill opened for
    // reading turns off Add, Delete, Save and every box of the slip strip
    // until the next New Invoice, which stays on as the way back to billing;
    // a box the window had turned off stays off.
    void setChanging(bool allowed);

    // The boxes of the line editor and the bill grid, named as both windows
    // name them, and Save and Exit; the window lays them out.
    void createEditorFields();
    void createBillGrid();
    void createBottomButtons();
    // The sale order frame: its lines, and where the kind `takesLines`, the
    // buttons that take one into the editor ("^") and fold the frame.
    void createSaleOrderGrid(bool takesLines);
    // The item search over `panel`, and the reactions of the editor's, the
    // slip's and the totals' boxes and buttons, and the layout's tab order;
    // after the window has laid every box out.
    void wireLineEditor(QWidget *panel);

    // The header's boxes into the bill, with the typed totals, and the
    // bill's time and notes where the window has their boxes.
    void readFields() override;
    // The bill into all boxes.
    void showBill();
    void showTotals();
    void ShowGrid();
    // The editor's boxes into the line, with whether the item name is being
    // typed.
    void readLine() override;
    void showLine() override;
    // The line flows' steps on the bill on screen.
    ActionResult addStep() override { return m_screen.addLine(&SaleBillWindow::ask); }
    ActionResult deleteStep() override { return m_screen.deleteLine(&SaleBillWindow::ask); }
    void pickStep(int row) override { run([&] { m_screen.pickLine(row); }); }
    std::size_t linesShown() const override { return m_screen.bill.lines.size(); }
    void cancelLine() override { run([this] { m_screen.cancelLine(); }); }
    void afterLineChange(const ActionResult &result) override;
    QString closeQuestion() const override
    {
        return m_screen.closeQuestion(BillWindow::closeQuestion());
    }
    // "^", a double click or Space on a line of the bill's sale order,
    // where the kind takes its lines.
    void takeOrderLine();
    // "&Save": the bill stored by the service and shown again; "Want to
    // Print?" then prints it (printBill) or gives New Invoice the focus.
    void saveBill();
    virtual void printBill() = 0;
    static bool ask(const QString &question);

    AppState &m_state;
    const BillPolicy &m_policy;
    SaleOnScreen m_screen;

    QGroupBox *m_slipStrip = nullptr; // Frame1
    QPushButton *m_newInvoice = nullptr;
    QLineEdit *m_issueSlip = nullptr;
    QLineEdit *m_billNo = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_user = nullptr;
    QLabel *m_hint = nullptr; // LblMessage
    // The bill's time and notes, where the window makes their boxes.
    QTimeEdit *m_time = nullptr;
    QPlainTextEdit *m_notes = nullptr;

    QCheckBox *m_zero = nullptr;
    QLabel *m_message = nullptr; // LblMsg

    QGroupBox *m_saleOrderFrame = nullptr;
    QTableWidget *m_saleOrderGrid = nullptr;

    QComboBox *m_taxType = nullptr;
    QLabel *m_taxDescription = nullptr;
    QPushButton *m_exit = nullptr;

private:
    bool m_takesOrderLines = false;
    // What setChanging(false) turned off, for setChanging(true) to turn on.
    QList<QPointer<QWidget>> m_offWhileReading;
};
