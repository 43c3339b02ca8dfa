/*
 * Shows and edits the company profile, the document numbering and the logo in one window. The
 * constructor builds the widgets and ends with load, which fills them through showForm. An update
 * goes the other way: form() gathers the widgets into a CompanyForm, CompanySettings::save checks
 * and stores it, and showForm puts the corrected texts back. The logo path has no text box, so
 * m_logoPath carries it between loading, choosing and saving. Hidden and disabled controls take
 * part in all of this, since the save writes whole rows.
 */
#include "shell/admin/FrmCompanyInfo.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "widgets/Controls.h"
#include "widgets/FrameLook.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/PictureLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kAddressLength = 255;

// A frame's title is bold; the controls inside keep the window's ordinary
// font.
QGroupBox *frame(const QString &caption)
{
    auto *box = new QGroupBox(caption);
    FrameLook::boldTitle(box);
    return box;
}

} // namespace

FrmCompanyInfo::FrmCompanyInfo(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_companyName(Controls::lineEdit("TxtCompanyName", 250)),
      m_contactNo(Controls::lineEdit("TxtContactNo", 20)),
      m_contactNo1(Controls::lineEdit("TxtContactNo1", 20)),
      m_mobileNo(Controls::lineEdit("TxtMobileNo", 20)),
      m_faxNo(Controls::lineEdit("TxtFaxNo", 20)),
      m_emailId(Controls::lineEdit("TxtEmailID", 50)),
      m_webSite(Controls::lineEdit("TxtWebSite", 50)),
      m_address(new QPlainTextEdit),
      m_wholesale(new QRadioButton(QStringLiteral("&WHOLE SALE"))),
      m_retail(new QRadioButton(QStringLiteral("&RETAIL"))),
      m_pictures(new PictureLists(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmCompanyInfo"));
    setWindowTitle(QStringLiteral("Company Information Section"));
    paintBackground(this);
    resize(979, 539);

    m_address->setObjectName(QStringLiteral("TxtAddress"));
    m_address->setTabChangesFocus(true);
    // The box takes at most 255 characters.
    setMaxLength(m_address, kAddressLength);
    // CompanySettings::save names this object when it refuses a missing company type, so the two
    // spellings must agree.
    m_wholesale->setObjectName(QStringLiteral("OptManufacturing"));
    m_retail->setObjectName(QStringLiteral("OptTrading"));

    // The company profile.
    QGroupBox *company = frame(QStringLiteral("-::- Company Information -::-"));
    auto *profile = new QGridLayout(company);
    // The company type stands below the name, where Enter reaches it.
    auto *types = new QWidget;
    // The two buttons share this widget as their parent, which is what makes Qt treat them as one
    // exclusive pair.
    auto *typesLayout = new QHBoxLayout(types);
    typesLayout->setContentsMargins(0, 0, 0, 0);
    typesLayout->addWidget(m_wholesale);
    typesLayout->addWidget(m_retail);
    typesLayout->addStretch();
    // The position in this list is the grid row, from 0 for the name to 8 for the address.
    const std::pair<const char *, QWidget *> fields[] = {
        {"Company Name", m_companyName}, {"Company Type", types},
        {"Contact No.", m_contactNo},    {"WhatsApp No.", m_contactNo1},
        {"Mobile No.", m_mobileNo},      {"Fax No.", m_faxNo},
        {"E-mail ID", m_emailId},        {"DL No.", m_webSite},
        {"Address", m_address},
    };
    int row = 0;
    for (const auto &[caption, box] : fields) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        profile->addWidget(label, row, 0, box == m_address ? Qt::AlignTop : Qt::Alignment());
        profile->addWidget(box, row, 1);
        // The fax number is hidden, not left out: its box is still filled by showForm and read by
        // form(), so a stored number survives an update.
        if (box == m_faxNo) {
            label->hide();
            box->hide();
        }
        ++row;
    }
    m_address->setFixedHeight(110);
    // After the loop `row` is 9, one past the last field, so the spare height gathers below the
    // address and does not spread the fields apart.
    profile->setRowStretch(row, 1);

    // The numbering of documents; only the first three kinds are shown, and
    // their modes cannot be changed here.
    QGroupBox *billSetting = frame(QStringLiteral("-::- Bill Setting-:-"));
    auto *numbering = new QGridLayout(billSetting);
    numbering->setVerticalSpacing(2);
    for (int k = 0; k < NumberingKindCount; ++k) {
        const NumberingKindInfo &info = CompanySettings::kind(k);
        // Each kind gets its own container because radio buttons with the same parent exclude each
        // other. Placed directly in the frame, the sixteen buttons would form one group with a
        // single choice.
        auto *modes = new QWidget;
        auto *modesLayout = new QHBoxLayout(modes);
        modesLayout->setContentsMargins(0, 0, 0, 0);
        NumberingRow &r = m_numbering[k];
        r.autoOption = new QRadioButton(QStringLiteral("Auto"));
        r.autoOption->setObjectName(QString::fromLatin1(info.autoOption));
        r.manualOption = new QRadioButton(QStringLiteral("Manual"));
        r.manualOption->setObjectName(QString::fromLatin1(info.manualOption));
        modesLayout->addWidget(r.autoOption);
        modesLayout->addWidget(r.manualOption);
        // Disabling the container stops the user only. The code can still set the buttons, and
        // form() still reads them, so the loaded mode is saved again unchanged.
        modes->setEnabled(false);
        r.prefix = Controls::lineEdit(info.prefixBox, 20);
        r.start = Controls::lineEdit(info.startBox, 7);
        r.prefix->setFixedWidth(80);
        r.start->setFixedWidth(70);
        QWidget *cells[] = {new QLabel(QString::fromLatin1(info.modeLabel)), modes,
                            new QLabel(QString::fromLatin1(info.prefixLabel).trimmed()), r.prefix,
                            new QLabel(QStringLiteral("Starting No.")), r.start};
        for (int column = 0; column < 6; ++column) {
            // The widget goes into the grid before its visibility is set. The grid gives it a
            // parent; a widget made visible without one would open as a window of its own.
            numbering->addWidget(cells[column], k, column);
            // The kinds that are not shown keep their widgets and values, and an update writes
            // them back with the others. Their starting numbers are therefore checked as well when
            // their mode is AUTO.
            cells[column]->setVisible(info.shown);
        }
    }
    numbering->setColumnStretch(0, 1);

    // The logo.
    QGroupBox *image = frame(QStringLiteral("-::- Background Image -::-"));
    auto *imageLayout = new QGridLayout(image);
    imageLayout->addWidget(m_pictures->drives(), 0, 0, 1, 2);
    imageLayout->addWidget(m_pictures->folders(), 1, 0);
    imageLayout->addWidget(m_pictures->files(), 1, 1);
    imageLayout->addWidget(m_pictures->picture(), 0, 2, 2, 1);
    m_pictures->picture()->setFixedSize(220, 200);
    // Choosing a file only remembers its path; it reaches the database with the next update.
    connect(m_pictures, &PictureLists::fileChosen, this,
            [this](const QString &path) { m_logoPath = path; });

    QPushButton *update = Controls::button("CmdUpdate", QStringLiteral("&Update"));
    QPushButton *exit = closeButton(this, "CmdExit");

    auto *right = new QVBoxLayout;
    right->addWidget(billSetting);
    right->addWidget(image, 1);
    auto *frames = new QHBoxLayout;
    frames->addWidget(company, 4);
    frames->addLayout(right, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(update);
    buttons->addWidget(exit);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);

    // This must follow the building of the layouts, as the tab order needs all the widgets in one
    // window. The order differs from the creation order: the logo lists come after the two
    // buttons.
    QList<QWidget *> order = {m_companyName, m_wholesale, m_retail,  m_contactNo, m_contactNo1,
                              m_mobileNo,    m_faxNo,     m_emailId, m_webSite,   m_address};
    for (const NumberingRow &r : m_numbering)
        order << r.autoOption << r.manualOption << r.prefix << r.start;
    order << update << exit << m_pictures->picture() << m_pictures->drives()
          << m_pictures->folders() << m_pictures->files();
    Controls::tabOrder(order);

    connect(update, &QPushButton::clicked, this, &FrmCompanyInfo::updateClicked);

    // Comes last because it writes into the widgets made above.
    load();
}

void FrmCompanyInfo::load()
{
    // The profile and the modes of the running program are read afresh.
    // A missing row is what this window mends, so only its own read, which
    // takes a missing row as an empty form, tells of a failure.
    OpenDatabase(m_state);
    const Loaded<CompanyForm> stored = CompanySettings(m_state).load();
    // After a failed read the boxes keep the blank state they were built with.
    if (!readOrShow(stored))
        return;
    showForm(*stored);
    m_logoPath = stored->logoPath;
    // "NA" is what the save stores for a missing logo, so it must not be taken for a file name.
    if (!m_logoPath.isEmpty() && m_logoPath != QLatin1String("NA"))
        m_pictures->showPicture(m_logoPath);
}

CompanyForm FrmCompanyInfo::form() const
{
    CompanyForm form;
    form.companyName = m_companyName->text();
    form.contactNo = m_contactNo->text();
    form.contactNo1 = m_contactNo1->text();
    form.mobileNo = m_mobileNo->text();
    form.faxNo = m_faxNo->text();
    form.emailId = m_emailId->text();
    form.webSite = m_webSite->text();
    form.address = m_address->toPlainText();
    form.logoPath = m_logoPath;
    // With neither button checked the type is None, which the save refuses. That is the state
    // after loading from a database without a company row.
    form.type = m_wholesale->isChecked() ? CompanyType::Wholesale
        : m_retail->isChecked()          ? CompanyType::Retail
                                         : CompanyType::None;
    // Reads every kind, the hidden ones too, in the same index order in which the constructor
    // built them.
    for (int k = 0; k < NumberingKindCount; ++k) {
        const NumberingRow &r = m_numbering[k];
        NumberingEntry &entry = form.numbering[k];
        entry.mode = r.autoOption->isChecked() ? NumberingMode::Auto
            : r.manualOption->isChecked()      ? NumberingMode::Manual
                                               : NumberingMode::None;
        entry.prefix = r.prefix->text();
        entry.start = r.start->text();
    }
    return form;
}

void FrmCompanyInfo::showForm(const CompanyForm &form)
{
    m_companyName->setText(form.companyName);
    m_contactNo->setText(form.contactNo);
    m_contactNo1->setText(form.contactNo1);
    m_mobileNo->setText(form.mobileNo);
    m_faxNo->setText(form.faxNo);
    m_emailId->setText(form.emailId);
    m_webSite->setText(form.webSite);
    // setPlainText resets the cursor and the undo history, so it is skipped when the address has
    // not changed.
    if (m_address->toPlainText() != form.address)
        m_address->setPlainText(form.address);
    // A type of None checks nothing and clears nothing. The same holds for the modes below, so
    // this fills a fresh window but does not empty one already filled.
    if (form.type == CompanyType::Wholesale)
        m_wholesale->setChecked(true);
    else if (form.type == CompanyType::Retail)
        m_retail->setChecked(true);
    for (int k = 0; k < NumberingKindCount; ++k) {
        const NumberingRow &r = m_numbering[k];
        const NumberingEntry &entry = form.numbering[k];
        if (entry.mode == NumberingMode::Auto)
            r.autoOption->setChecked(true);
        else if (entry.mode == NumberingMode::Manual)
            r.manualOption->setChecked(true);
        r.prefix->setText(entry.prefix);
        r.start->setText(entry.start);
    }
}

void FrmCompanyInfo::updateClicked()
{
    // The save works on this copy and, on success, turns it into the texts the boxes should show,
    // such as "NA" for an empty e-mail address.
    CompanyForm edited = form();
    const ActionResult result = CompanySettings(m_state).save(edited);
    // After a refusal the boxes are left alone, so the user can correct the entry in place. On
    // success they are refreshed before the message appears.
    if (result.done)
        showForm(edited);
    showResult(this, result);
}
