#pragma once

#include "purchasing/Production.h"

#include <QList>
#include <QWidget>

#include <optional>

struct AppState;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Generate New Products": a quantity of a finished good made at a
// production godown, with its bill of materials and the stock of each raw
// material there. Save records the voucher line and moves the stock; a line
// of the voucher shown, picked with the mouse, can be reversed with Delete.
// The rules live in Production.
class FrmAddProducts : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAddProducts(AppState &state, QWidget *parent = nullptr);

    // Puts the next voucher number into the voucher box, which stays locked.
    void vchNo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    // Fills the godowns, the date, the stock grid, the category list and the
    // voucher number. False when no godown is a production point.
    bool load();
    // No production godown: the user is sent to the godown master.
    void sendToGodowns();

    void categoryChanged();
    void productChanged();
    // The lines of a voucher into GridProducts and its date into the picker;
    // a voucher without lines changes nothing unless `evenEmpty`.
    void showVoucher(qint64 number, bool evenEmpty = false);
    void lineClicked(int row);
    void saveClicked();
    void deleteClicked();
    // Whether the fields still name the line picked in GridProducts.
    bool pickedLineShown() const;

    AppState &m_state;
    // The lines GridProducts shows, row for row, and the one picked for
    // reversal.
    QList<Production::VoucherLine> m_shownLines;
    std::optional<Production::VoucherLine> m_picked;

    QLineEdit *m_voucher = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_godown = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_product = nullptr;
    QLabel *m_description = nullptr;
    QLineEdit *m_quantity = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_exit = nullptr;
    QTableWidget *m_lines = nullptr;
    QTableWidget *m_stock = nullptr;
    QTableWidget *m_materials = nullptr;
};
