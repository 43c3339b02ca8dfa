/*
 * Keeps the window's editors as plain pointers beside a reference to the application state, so the
 * state must outlive the window. The fields travel together as one CompanyForm value, which form()
 * returns and showForm() takes.
 */
#pragma once

#include <QWidget>
#include "shell/admin/CompanySettings.h"

#include <array>

struct AppState;
class PictureLists;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The company profile, its logo and the numbering of documents, saved
// together by Update.
class FrmCompanyInfo : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCompanyInfo(AppState &state, QWidget *parent = nullptr);

private:
    struct NumberingRow
    {
        QRadioButton *autoOption;
        QRadioButton *manualOption;
        QLineEdit *prefix;
        QLineEdit *start;
    };

    void load();
    CompanyForm form() const;
    void showForm(const CompanyForm &form);
    void updateClicked();

    AppState &m_state;
    QLineEdit *m_companyName;
    QLineEdit *m_contactNo;
    QLineEdit *m_contactNo1;
    QLineEdit *m_mobileNo;
    QLineEdit *m_faxNo;
    QLineEdit *m_emailId;
    QLineEdit *m_webSite;
    QPlainTextEdit *m_address;
    QRadioButton *m_wholesale;
    QRadioButton *m_retail;
    // One row for each numbering kind. The array does not null its pointers, so a row has to be
    // filled before it is read.
    std::array<NumberingRow, NumberingKindCount> m_numbering;
    PictureLists *m_pictures;
    QString m_logoPath;
};
