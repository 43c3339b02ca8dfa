/*
 * Builds the address book window and carries its work between the fields, the company list, the
 * search panel and the AddressBook queries. A click in the list reads the whole company into the
 * fields and keeps its stored name as the key in m_form; save() hands the fields back with that
 * key, or with an empty one to add. The search panel lies over the rest of the window and has its
 * own result list, filled from m_searchKind and m_searchText. Fields are addressed by column index
 * throughout, so kFields, m_fields and the stored values must keep one order.
 */
#include "accounts/FrmAddressBook.h"

#include "accounts/AddressBook.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The fields in the table's column order: object name and label.
const struct
{
    // Becomes the widget's object name, and the constructor also compares it to decide which sort
    // of widget the field gets.
    const char *name;
    const char *label;
} kFields[] = {
    {"TxtCompanyName", "Name"},
    {"CmbCity", "City"},
    {"CmbState", "State"},
    {"TxtAddress", "Address"},
    {"TxtTIN", "TIN No"},
    {"TxtServiceTax", "Service Tax No."},
    {"TxtCST", "GST No."},
    {"TxtOther", "Other"},
    {"TxtContactPerson", "Contact Person"},
    {"TxtContactPNo", "Contact No."},
    {"TxtContactPerson1", "Contact Person II"},
    {"TxtContactPNo1", "Contact No. "},
    {"TxtContactNo1", "Contact No.1"},
    {"TxtContactNoII", "Contact No. II"},
    {"TxtContactNoIII", "Contact No. III"},
    {"TxtContactNoIV", "Contact No.  IV"},
    {"TxtContactNoV", "Contact No.V"},
    {"TxtContactNoVI", "Contact No. VI"},
    {"TxtContactNoVII", "Contact No. VII"},
    {"TxtContactNoVIII", "Contact No.  VIII"},
    {"TxtEmailID", "e-Mail ID"},
    {"TxtWebSite", "Web Site Address"},
    {"TxtFaxNo", "Fax No."},
    {"TxtTransport", "Transport"},
    {"TxtPrivateMarka", "Private Marka"},
};
// Positions in kFields, and so in m_fields and in the values given to AddressBook::save(). kGroups
// and kTabOrder use the same numbers, so a field inserted in kFields shifts all of them.
constexpr int kName = 0;
constexpr int kCity = 1;
constexpr int kState = 2;
constexpr int kAddress = 3;
constexpr int kFax = 22;

// The five groups of the entry area: in each row a field of the left column
// and one of the right (-1 for none), by column index.
const QList<QList<std::pair<int, int>>> kGroups{
    {{kName, kAddress}, {kCity, -1}, {kState, -1}},
    {{8, 9}, {10, 11}},
    {{12, 13}, {14, 15}, {16, 17}, {18, 19}, {20, 21}, {kFax, -1}},
    {{23, 24}},
    {{4, 5}, {6, 7}},
};

// The tab order of the fields, by column index.
const int kTabOrder[] = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 21, 22, 23, 24, 4, 5, 6, 7};

// In the column order of AddressBook::listQuery(), which the search query shares. The number of
// captions also sets how many columns companyList() aligns and sizes.
const QStringList kListCaptions{
    QStringLiteral("Company Name"),   QStringLiteral("State"),   QStringLiteral("City"),
    QStringLiteral("Contact Person"), QStringLiteral("Contact No."),
    QStringLiteral("Company Contact No."), QStringLiteral("Fax No."), QStringLiteral("e-Mail-ID"),
    QStringLiteral("Web Site")};

// The company list and the search's result list: companies picked by their
// name, every column a text, a state or city shown once for its block.
PagedList *companyList(Database &db, const char *name)
{
    // Made without a parent; the layout it is added to later gives it one, and with that an owner.
    auto *list = new PagedList(db);
    list->setObjectName(QLatin1String(name));
    PagedListModel *companies = list->list();
    companies->setCaptions(kListCaptions);
    companies->setKeyColumn(AddressBook::kListKeyColumn);
    for (int c = 0; c < kListCaptions.size(); ++c)
        companies->setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    // State and city. The full list is sorted by these two first, so equal values stand together;
    // search results keep the table's order, where they may be scattered.
    list->showRepeatsOnce({1, 2});
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Nine columns of one width across the list, each at least as wide as
    // its caption.
    ClassFlexGrid::shareColumns(list,
                                QList<double>(kListCaptions.size(), 1.0 / kListCaptions.size()));
    return list;
}

} // namespace

// Puts the window together in an order that matters: the fields exist before they are laid out,
// the layouts before the tab order, and the fields and the list's query before m_form->startAdd().
// The callbacks handed to m_form work on m_fields and m_grid, which are not ready while the
// initializers run.
FrmAddressBook::FrmAddressBook(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_cityBox(new QComboBox),
      m_stateBox(new QComboBox),
      m_main(new QFrame),
      m_buttons(new QFrame),
      m_grid(companyList(state.db(), "Grid1")),
      m_update(Controls::button("CmdUpdate", QStringLiteral("&Update"))),
      m_search(new QFrame(this)),
      m_searchBy(new QComboBox),
      m_searchData(new QComboBox),
      m_results(companyList(state.db(), "Grid2")),
      m_searchDelay(new QTimer(this)),
      m_form(new EntryForm(this, {[this] { BlankMe(); }, [this] { ShowGrid(); }, {}}))
{
    setObjectName(QStringLiteral("FrmAddressBook"));
    setWindowTitle(QStringLiteral("Address Book"));
    setFixedToolWindow(this, 14835, 9090);
    paintBackground(this, ClassFlexGrid::fromBgr(0xEFEADE));

    // The 25 fields.
    for (const auto &f : kFields) {
        QWidget *widget = nullptr;
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        if (f.name == std::string_view("CmbCity")) {
            widget = m_cityBox;
        } else if (f.name == std::string_view("CmbState")) {
            widget = m_stateBox;
        } else if (f.name == std::string_view("TxtAddress")) {
            auto *address = new QPlainTextEdit;
            // Tab would otherwise be typed into the address and the keyboard could not leave the
            // field with it.
            address->setTabChangesFocus(true);
            widget = address;
        } else {
            widget = new QLineEdit;
        }
        widget->setObjectName(QLatin1String(f.name));
        // Appended in kFields order, which is what lets field(column) find a widget by its column
        // index.
        m_fields << widget;
    }
    for (QComboBox *combo : {m_cityBox, m_stateBox}) {
        // A city or state not yet in the book can be typed. NoInsert keeps Enter from adding the
        // typed text to the drop-down list.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }

    // The entry area: five groups of two columns of label and field.
    m_main->setObjectName(QStringLiteral("FramMain"));
    auto *mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(4);
    for (const auto &group : kGroups) {
        auto *box = new QGroupBox;
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(8, 3, 8, 3);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(2);
        for (int row = 0; row < group.size(); ++row) {
            const auto [left, right] = group[row];
            // The left field takes grid columns 0 and 1 for label and widget, the right one 2 and
            // 3: the pair {8, 9} puts "Contact Person" in 0 and 1 and "Contact No." in 2 and 3.
            for (const auto &[column, at] : {std::pair{left, 0}, std::pair{right, 2}}) {
                // The cells stay free. Beside City and State that leaves room for the address,
                // which starts in row 0 and reaches down over both rows.
                if (column < 0)
                    continue;
                auto *label = new QLabel(QLatin1String(kFields[column].label));
                label->setBuddy(field(column));
                // The address is as high as the three rows beside it.
                const int rows = column == kAddress ? 3 : 1;
                grid->addWidget(label, row, at, rows, 1,
                                Qt::AlignLeft | (rows > 1 ? Qt::AlignTop : Qt::AlignVCenter));
                grid->addWidget(field(column), row, at + 1, rows, 1);
            }
        }
        // Each group box has a grid of its own, so a shared minimum for the label columns helps
        // the fields line up from one box to the next.
        grid->setColumnMinimumWidth(0, 110);
        grid->setColumnMinimumWidth(2, 110);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        mainLayout->addWidget(box);
    }
    field(kAddress)->setMaximumHeight(QWIDGETSIZE_MAX);
    field(kAddress)->setMinimumHeight(60);

    // The button column.
    m_buttons->setObjectName(QStringLiteral("FramCMD"));
    m_buttons->setFrameShape(QFrame::StyledPanel);
    QPushButton *add = Controls::button("CmdAdd", QStringLiteral("&Add"));
    QPushButton *edit = Controls::button("CmdEdit", QStringLiteral("&Edit"));
    QPushButton *cancel = Controls::button("CmdCancel", QStringLiteral("&Cancel"));
    QPushButton *remove = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    QPushButton *search = Controls::button("CmdSearch", QStringLiteral("&Search"));
    QPushButton *exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    auto *buttonLayout = new QVBoxLayout(m_buttons);
    // This order serves twice, from top to bottom in the column and again for the tab order below.
    const QList<QPushButton *> buttons{add, edit, cancel, m_update, remove, search, exit};
    for (QPushButton *push : buttons) {
        push->setMinimumSize(100, 34);
        buttonLayout->addWidget(push);
    }
    buttonLayout->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(m_main);
    left->addWidget(m_grid, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(m_buttons, 0, Qt::AlignTop);

    // Chains each widget to the one before it: fields 0, 1, 2, 3, then 8, and so on to 7, then the
    // buttons, then the list. setTabOrder() needs both widgets in the same window, so this has to
    // follow the layouts that bring them into it.
    QWidget *previous = nullptr;
    for (int column : kTabOrder) {
        if (previous)
            setTabOrder(previous, field(column));
        previous = field(column);
    }
    for (QPushButton *push : buttons) {
        setTabOrder(previous, push);
        previous = push;
    }
    setTabOrder(previous, m_grid);

    // The search panel, over the entry area and the list.
    m_search->setObjectName(QStringLiteral("FramSearch"));
    m_search->setFrameShape(QFrame::StyledPanel);
    // Without a filled background the widgets beneath would show through the panel.
    m_search->setAutoFillBackground(true);
    // The panel belongs to no layout, since it overlaps the others, so it gets its place and size
    // here.
    m_search->setGeometry(ClassFlexGrid::twipsToPixels(this, 120, Qt::Horizontal),
                          ClassFlexGrid::twipsToPixels(this, 10, Qt::Vertical),
                          ClassFlexGrid::twipsToPixels(this, 13095, Qt::Horizontal),
                          ClassFlexGrid::twipsToPixels(this, 8955, Qt::Vertical));
    auto *criteria = new QGroupBox(QStringLiteral("[ Search Criteria ]"));
    m_searchBy->setObjectName(QStringLiteral("CmbSearchBy"));
    m_searchBy->addItems(AddressBook::searchKinds());
    // No kind is chosen at first. currentText() is then empty, which chooseKind(),
    // searchDataChanged() and printSearch() each take as nothing to do.
    m_searchBy->setCurrentIndex(-1);
    m_searchData->setObjectName(QStringLiteral("CmbSearchData"));
    m_searchData->setEditable(true);
    m_searchData->setInsertPolicy(QComboBox::NoInsert);
    QPushButton *printButton = Controls::button("CmdPrint", QStringLiteral("&Print"));
    QPushButton *ok = Controls::button("CmdOK", QStringLiteral("&OK"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSize(9);
    bold.setBold(true);
    for (QPushButton *push : {printButton, ok}) {
        push->setFont(bold);
        push->setMinimumWidth(90);
    }
    auto *criteriaLayout = new QGridLayout(criteria);
    criteriaLayout->addWidget(new QLabel(QStringLiteral("Search By")), 0, 0);
    criteriaLayout->addWidget(m_searchBy, 0, 1);
    criteriaLayout->addWidget(new QLabel(QStringLiteral("Search Data")), 1, 0);
    criteriaLayout->addWidget(m_searchData, 1, 1);
    m_searchBy->setMinimumWidth(320);
    m_searchData->setMinimumWidth(320);
    criteriaLayout->setColumnStretch(2, 1);
    criteriaLayout->addWidget(printButton, 1, 3, Qt::AlignBottom);
    criteriaLayout->addWidget(ok, 1, 4, Qt::AlignBottom);
    auto *searchLayout = new QVBoxLayout(m_search);
    searchLayout->addWidget(criteria);
    searchLayout->addWidget(m_results, 1);
    setTabOrder(m_searchBy, m_searchData);
    setTabOrder(m_searchData, printButton);
    setTabOrder(printButton, ok);
    setTabOrder(ok, m_results);
    m_search->hide();

    // Both lists end their order in the rowid: the last pages read from the end.
    m_grid->list()->setWholeOrder(true);
    m_grid->list()->setQuery(AddressBook::listQuery());
    // Every change of the text starts the 250 ms again, so five letters typed 100 ms apart cause
    // one search, 250 ms after the fifth, instead of five queries.
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(250);

    connect(add, &QPushButton::clicked, this, &FrmAddressBook::add);
    connect(edit, &QPushButton::clicked, this, &FrmAddressBook::edit);
    connect(cancel, &QPushButton::clicked, this, &FrmAddressBook::cancel);
    connect(m_update, &QPushButton::clicked, this, &FrmAddressBook::save);
    connect(remove, &QPushButton::clicked, this, &FrmAddressBook::remove);
    connect(search, &QPushButton::clicked, this, &FrmAddressBook::openSearch);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(ok, &QPushButton::clicked, this, &FrmAddressBook::closeSearch);
    connect(printButton, &QPushButton::clicked, this, &FrmAddressBook::printSearch);
    connect(m_searchBy, &QComboBox::activated, this, &FrmAddressBook::chooseKind);
    // Typing searches once the typing pauses; a pick from the list at once.
    connect(m_searchData, &QComboBox::editTextChanged, this, [this] { m_searchDelay->start(); });
    connect(m_searchData, &QComboBox::activated, this, [this] {
        // A pick changes the edit text too and so may have started the timer; left running, it
        // would repeat the same search.
        m_searchDelay->stop();
        searchDataChanged();
    });
    connect(m_searchDelay, &QTimer::timeout, this, &FrmAddressBook::searchDataChanged);
    connect(m_grid, &PagedList::clicked, this, &FrmAddressBook::pick);
    // From "Fax No." until the focus is back on "Name", Enter saves.
    followFocus(this, [this](QWidget *now) {
        // Other fields change nothing, so the default button lasts through the fields that follow
        // "Fax No." in kTabOrder. Back on "Name" it is cleared only if it is still m_update, which
        // leaves a default set elsewhere alone.
        if (now == field(kFax))
            setDefaultButton(this, m_update);
        else if (now == field(kName) && defaultButtonOf(this) == m_update)
            setDefaultButton(this, nullptr);
    });

    fillPlaceLists();
    // It opens ready for a new company.
    m_form->startAdd();
}

QString FrmAddressBook::fieldText(int column) const
{
    QWidget *widget = field(column);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        return text->toPlainText();
    // The cast is unchecked: it relies on the constructor making only combo boxes, one plain text
    // edit and line edits. A further sort of widget needs its own branch here and in
    // setFieldText().
    return static_cast<QLineEdit *>(widget)->text();
}

void FrmAddressBook::setFieldText(int column, const QString &value)
{
    // setEditText() shows a value even when the combo's list lacks it, so a stored city or state
    // appears whatever the list holds.
    QWidget *widget = field(column);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setEditText(value);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        text->setPlainText(value);
    else
        static_cast<QLineEdit *>(widget)->setText(value);
}

void FrmAddressBook::BlankMe()
{
    for (int c = 0; c < m_fields.size(); ++c)
        setFieldText(c, QString());
    // With the key gone, the next save() passes an empty one and adds a company instead of
    // replacing the last one shown.
    m_form->clearKey();
}

void FrmAddressBook::ShowGrid()
{
    m_grid->refresh();
}

// Works from the stored search, not from the combo boxes. When there is nothing to search for, the
// earlier results stay. Choosing the first row matters for printing, because printSearch() takes
// the company from the current row.
void FrmAddressBook::ShowGrid1()
{
    const auto search = AddressBook::searchQuery(m_searchKind, m_searchText);
    if (!search)
        return;
    // A search that fails is shown by the list, which then lists nothing.
    PagedListModel *found = m_results->list();
    found->setWholeOrder(true);
    found->setQuery(search->sql, search->values);
    // As in every list, the first company found is the chosen one until
    // another is clicked.
    if (found->dataRowCount() > 0)
        m_results->setCurrentIndex(found->index(0, 0));
}

void FrmAddressBook::showData(const QStringList &values)
{
    // value(c) gives an empty text past the end of a short list, where at(c) would assert.
    for (int c = 0; c < m_fields.size(); ++c)
        setFieldText(c, values.value(c));
    // A pick while a new company is typed turns it into a change of this one.
    m_form->picked(values.value(kName), EntryForm::PickWhileAdding::Edit);
}

void FrmAddressBook::fillPlaceLists()
{
    AddressBook book(m_state.db());
    const Loaded<QStringList> cities = book.cities();
    // Both lists are read before either combo is filled, so a failed read leaves the two as they
    // were.
    if (!readOrShow(cities))
        return;
    const Loaded<QStringList> states = book.states();
    if (!readOrShow(states))
        return;
    Controls::fillCombo(m_cityBox, *cities);
    Controls::fillCombo(m_stateBox, *states);
}

// Shows the company of a row, read by its name as it is stored; the buttons
// stay as they are, so a picked company can be changed and saved at once.
void FrmAddressBook::pick(const QModelIndex &index)
{
    const QVariant name = m_grid->keyAt(index);
    if (!name.isValid())
        return;
    // The list holds only nine of the 25 columns, so the rest must be read from the table.
    const auto stored = AddressBook(m_state.db()).entry(name.toString());
    // A company deleted since the list was read gives no entry; the fields then keep what they
    // show.
    if (!readOrShow(stored) || !stored->has_value())
        return;
    showData(**stored);
}

void FrmAddressBook::add()
{
    m_form->startAdd();
    // Read again so that places stored since the last time are offered.
    fillPlaceLists();
    field(kName)->setFocus();
}

void FrmAddressBook::edit()
{
    if (fieldText(kName).trimmed().isEmpty()) {
        Messages::info(QStringLiteral("Please First, Select A Company From The Grid"));
        m_grid->setFocus();
        return;
    }
    // The company changed is the one of the name shown.
    m_form->picked(fieldText(kName));
    // The key is the name at the moment Edit is pressed, so a new name is to be typed after that:
    // with "A" shown, Edit and then "B" typed, save() replaces "A" under the name "B".
    m_form->startEdit();
    field(kName)->setFocus();
}

void FrmAddressBook::cancel()
{
    if (!Messages::askYesNo(QStringLiteral("Want to continue...")))
        return;
    m_form->cancel();
    if (QAbstractButton *addButton = findButton(this, QStringLiteral("CmdAdd")))
        addButton->setFocus();
}

void FrmAddressBook::save()
{
    QStringList values;
    for (int c = 0; c < m_fields.size(); ++c)
        values << fieldText(c);
    // Both conditions are needed. While adding, or with no key kept, the empty key makes
    // AddressBook::save() add a company; a kept key names the row to replace, even if the name
    // field now reads differently.
    const bool replacing = !m_form->isAdding() && m_form->hasKey();
    m_form->finish(AddressBook(m_state.db())
                       .save(values, replacing ? m_form->key().toString() : QString()));
}

void FrmAddressBook::remove()
{
    if (!Messages::askYesNo(QStringLiteral("Do you really want to contineu...")))
        return;
    // The name in the field decides which company goes, not the key kept in m_form.
    m_form->finish(AddressBook(m_state.db()).remove(fieldText(kName)));
}

void FrmAddressBook::openSearch()
{
    m_search->show();
    // The panel became a child of the window before the layouts brought in the other widgets,
    // which therefore stack above it until it is raised.
    m_search->raise();
    // Being covered stops only the mouse; disabling also keeps Tab and the buttons' Alt shortcuts
    // from reaching what lies underneath.
    for (QWidget *covered : std::initializer_list<QWidget *>{m_buttons, m_main, m_grid})
        covered->setEnabled(false);
    // Must be read before the next line replaces it, as closeSearch() puts this button back. CmdOK
    // stands in meanwhile, and its click closes the panel.
    m_cancelBeforeSearch = cancelButtonOf(this);
    setCancelButton(this, findButton(this, QStringLiteral("CmdOK")));
    m_searchBy->setFocus();
}

void FrmAddressBook::closeSearch()
{
    // The panel is only hidden, so its criteria and results are still there when it is opened
    // again.
    m_search->hide();
    for (QWidget *covered : std::initializer_list<QWidget *>{m_buttons, m_main, m_grid})
        covered->setEnabled(true);
    setCancelButton(this, m_cancelBeforeSearch);
}

void FrmAddressBook::chooseKind()
{
    // A search still waiting would otherwise run with the new kind and the text typed for the old
    // one.
    m_searchDelay->stop();
    const QString kind = m_searchBy->currentText();
    // Clearing and filling the combo change its text, which would start the search timer. The
    // blocker lasts until the method returns, by any of its ways out.
    const QSignalBlocker quiet(m_searchData);
    m_searchData->clear();
    if (kind.isEmpty())
        return;
    const Loaded<QStringList> values = AddressBook(m_state.db()).searchData(kind);
    if (readOrShow(values))
        Controls::fillCombo(m_searchData, *values);
}

void FrmAddressBook::searchDataChanged()
{
    const QString kind = m_searchBy->currentText();
    const QString text = m_searchData->currentText().trimmed();
    // An emptied text starts no search, and the last results stay listed.
    if (kind.isEmpty() || text.isEmpty())
        return;
    m_searchKind = kind;
    m_searchText = text;
    ShowGrid1();
}

void FrmAddressBook::printSearch()
{
    const QString kind = m_searchBy->currentText();
    if (kind.isEmpty())
        return;
    AddressBook book(m_state.db());
    // City and State print every company of the place in the search data; the other kinds print
    // the single company chosen in the result list.
    const bool byPlace = kind == QLatin1String("City") || kind == QLatin1String("State");
    if (byPlace && m_searchData->currentText().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("Please select search data..."));
        m_searchData->setFocus();
        return;
    }
    const QVariant company = m_results->currentKey();
    if (!byPlace && !company.isValid()) {
        Messages::info(QStringLiteral("Please Select From The Grid..."));
        return;
    }
    const auto report = byPlace ? book.allRecGrouping(kind, m_searchData->currentText())
                                : book.singleRecord(company.toString());
    if (!readOrShow(report))
        return;
    // The checks above have ruled out an empty place, so this mostly concerns a company that was
    // deleted or renamed after the search listed it.
    if (!report->has_value()) {
        Messages::info(byPlace ? QStringLiteral("Please select search data...")
                               : QStringLiteral("No company of this name is in the address book."));
        return;
    }
    // m_preview is a QPointer and turns null when its window is destroyed, so it never holds a
    // dangling pointer here.
    ReportPreview::reuse(m_preview, **report, this);
}
