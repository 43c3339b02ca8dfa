#pragma once

#include "masters/FinishedGoods.h"
#include "masters/ItemStore.h"
#include "masters/MasterWindow.h"

#include <QList>

struct AppState;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Finished Goods": a product of the item catalogue with the raw materials
// one unit of it is made of, and the spread of its opening stock over the
// godowns. Two stages: the product stage (the product's fields and its
// raw-material lines, each line stored at once) and, once OK has stored the
// product, the godown stage. The rules live in FinishedGoods and
// ProductComposition.
class frmItemProduct : public MasterWindow
{
    Q_OBJECT
public:
    explicit frmItemProduct(AppState &state, QWidget *parent = nullptr);

    enum class Stage { Product, Godowns };
    Stage stage() const { return m_stage; }

private:
    void buildWindow();
    void buildGodownFrame();
    void connectControls();
    void fillLists();

    // The product fields.
    void categoryChanged();
    void itemCodeChanged();
    void taxTypeChanged();
    void miscellaneousChanged();
    void BlankAll();
    FinishedGoods::Product product() const;

    // The raw-material lines.
    void rawCategoryChanged();
    void rawItemCodeChanged();
    void unitChanged();
    void showLineTotal();
    void ShowDetails();
    void blank();
    void addLine();
    void deleteLine();
    void lineClicked(int row);

    // The two stages.
    void saveProduct();
    void showProductStage(bool shown);
    void showGodowns();
    void addGodownStock();
    void godownsDone();
    void exitClicked();

    AppState &m_state;
    Stage m_stage = Stage::Product;
    // The product the godown stage spreads the stock of.
    FinishedGoods::Product m_stored;
    QList<ItemStore::TaxRate> m_taxes;

    QGroupBox *m_details = nullptr;
    QGroupBox *m_productFrame = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_itemCode = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_miscellaneous = nullptr;
    QComboBox *m_taxType = nullptr;
    QLineEdit *m_rawPrice = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_taxRate = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_exit = nullptr;

    QGroupBox *m_rawFrame = nullptr;
    QComboBox *m_rawCategory = nullptr;
    QComboBox *m_rawItemCode = nullptr;
    QLabel *m_rawDescription = nullptr;
    QComboBox *m_rawUnit = nullptr;
    QLineEdit *m_rawRate = nullptr;
    QLineEdit *m_rawQuantity = nullptr;
    QLineEdit *m_rawTotal = nullptr;
    QTableWidget *m_lines = nullptr;
    QPushButton *m_addLine = nullptr;
    QPushButton *m_deleteLine = nullptr;

    QGroupBox *m_godownFrame = nullptr;
    QComboBox *m_godown = nullptr;
    QLineEdit *m_godownQuantity = nullptr;
    QPushButton *m_addGodown = nullptr;
    QPushButton *m_godownsOk = nullptr;
    QTableWidget *m_godownGrid = nullptr;
};
