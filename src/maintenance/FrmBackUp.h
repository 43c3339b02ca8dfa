#pragma once

#include <QWidget>

struct AppState;
struct ResetOptions;
enum class RebuildKind;
class FolderLists;
class PeriodResetFrame;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The window of data maintenance. Its caption is its mode: "Data Back Up
// Section" copies the database into the folder chosen in its lists and then
// offers the reset; "-::- Data Base Merge -::-", set by the opener after
// opening it, first shows the merge options and merges the chosen file.
class FrmBackUp : public QWidget
{
    Q_OBJECT
public:
    explicit FrmBackUp(AppState &state, QWidget *parent = nullptr);

    // The folder chosen in `Dir1` (where the back-up goes) and the file
    // chosen in `File1` (the file a merge reads).
    QString folder() const;
    QString chosenFile() const;

    // Shows the reset for a new period (`FramBackUp`) over the lists, the
    // back-up controls locked until it is cancelled or has run.
    void offerPeriodReset();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool inMergeMode() const;
    void activated();
    void subWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);
    void showMergeOptions();
    void buildMergeFrame();
    void mergeOptionsDone();
    void okClicked();
    void backUp();
    void showResetOffer();
    void resetTicked(bool ticked);
    void resetClicked();
    ResetOptions resetOptions() const;
    void rebuild(RebuildKind kind);
    void placeMergeOptions();

    AppState &m_state;
    FolderLists *m_lists;
    QGroupBox *m_listFrame;   // Frame1
    QPushButton *m_ok;        // CmdOK
    QPushButton *m_exit;      // CmdCancel
    QGroupBox *m_resetFrame;  // FrameDelete
    QCheckBox *m_resetDataBase;
    QGroupBox *m_resetOptions; // Frame4
    QGroupBox *m_mergeFrame;  // FramMerge
    QCheckBox *m_changeRates; // ChkChangeRateDiscount, read as a merge starts
    QLabel *m_message;        // LblMsg
    PeriodResetFrame *m_periodReset; // FramBackUp
    bool m_behindBox = false; // the sub-window was put out by a box over it

    QCheckBox *m_delCashInHand;
    QCheckBox *m_delItems;
    QCheckBox *m_delRet;
    QCheckBox *m_delJournal;
    QCheckBox *m_delRec;
    QCheckBox *m_delSales;
    QCheckBox *m_deleteAll;
    QCheckBox *m_delAllLedger;
    QCheckBox *m_delPur;
    QCheckBox *m_delPay;
    QCheckBox *m_updBillSer;
    QCheckBox *m_keepPHist;
};
