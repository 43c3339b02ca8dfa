#pragma once

#include "masters/ItemForm.h"
#include "masters/OpeningBatches.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>

struct AppState;
class EntryForm;
class PagedList;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// "Item Section": the shop's item catalogue. Lists every item, starts a new
// one (Add New), edits one picked from the list with a double click, deletes
// it, prints the item list and, after a new item with opening stock is saved,
// takes that stock batch by batch. An item's stock always lives in its
// batches: what batch entry is left without goes into the item's unnamed
// batch, and an update whose batches do not hold the stock opens batch entry
// again. The list is read a page at a time; a pick
// loads the item by its category and code. The rules live in ItemNumbering,
// ItemStore, OpeningBatches, ItemDeletion and ItemListReport.
//
// Other windows open it by name: WindowRegistry::instance().open("FrmItems").
class FrmItems : public QWidget
{
    Q_OBJECT

public:
    explicit FrmItems(AppState &state, QWidget *parent = nullptr);

    // The skeleton that holds whether a new item is being entered or a
    // picked one edited, and the picked item's key (category, item code).
    const EntryForm &entry() const { return *m_entry; }
    // Whether the batch frame is taking an item's batches.
    bool takesBatches() const;

protected:
    // Leaving the window leaves batch entry first.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildItemFrame();
    void buildListArea();
    void connectControls();
    void fillLists();
    void blankField();
    void showGrid();
    void refreshList();
    void pick(const QModelIndex &index);
    void cancel();
    // Back to browsing the list after a save, a delete or the batches.
    void backToList();
    void showList();
    void printList();
    void addNew();
    void save();
    void deleteItem();

    // The batch frame.
    void openBatchEntry(const ItemForm &saved);
    void showLocation();
    void addBatch();
    void checkBatches();
    void showUnmatched(OpeningBatches::Check check);
    // Ends batch entry (true at once outside it): the stock the batches lack
    // goes into the item's unnamed batch. False, with the reason shown, while
    // the user stays: a batch quantity typed but not added, or batches above
    // the stock that the user is to lower.
    bool leaveBatchEntry();

    // Field behaviour.
    void salePriceChanged(const QString &text);
    void showStockAmount();
    void taxTypeChanged(const QString &text);
    void leftCategory();
    void warnOfSameDescription();

    ItemForm fieldsToForm() const;
    void formToFields(const ItemForm &form);
    void setItemCodeEditable(bool editable);
    // The picked item an update or a delete works on; none unless a picked
    // item is being edited.
    std::optional<PickedItem> pickedItem() const;

    AppState &m_state;
    EntryForm *m_entry = nullptr;
    // The picked item's place in the list order and its stock, as loaded.
    double m_pickedPriority = 0;
    std::optional<double> m_pickedQuantity;
    // The item whose batches the batch frame takes.
    ItemForm m_batchItem;

    // Values kept without a control of their own.
    double m_priority = 0;
    std::optional<double> m_maxSalePrice;
    int m_pastItem = 0;
    int m_product = 0;
    int m_service = 0;
    QHash<QString, double> m_taxPercent; // by case-folded description

    QGroupBox *m_itemFrame = nullptr;
    QWidget *m_buttonFrame = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_itemCode = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_taxType = nullptr;
    QLineEdit *m_taxPercentShown = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_minSalePrice = nullptr;
    QLineEdit *m_purchaseRate = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_stockAmount = nullptr;
    QLineEdit *m_reorderLevel = nullptr;
    QLineEdit *m_rack = nullptr;

    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;

    QStackedWidget *m_listArea = nullptr;
    PagedList *m_list = nullptr;
    QGroupBox *m_batchFrame = nullptr;
    QLineEdit *m_batchNo = nullptr;
    QDateEdit *m_expiry = nullptr;
    QLineEdit *m_batchQuantity = nullptr;
    QPushButton *m_addBatch = nullptr;
    QPushButton *m_batchOk = nullptr;
    QTableWidget *m_batchGrid = nullptr;
};
