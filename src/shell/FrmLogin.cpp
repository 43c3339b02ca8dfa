/*
 * Builds the login dialog, has the typed name and password checked, and signals the outcome. After
 * construction load() has to open the database, since login() checks nothing without a connection.
 * login() passes both texts to LoginCheck, then either shows its message and stays open, or
 * remembers the user, closes and emits loggedIn. Cancel and Esc both go through reject(), whose
 * rejected signal is passed on as cancelled.
 */
#include "shell/FrmLogin.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "shell/ShellArt.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// 7065 x 3225 twips.
const QSize kSize(471, 215);
// Used for the strip paintEvent() draws and for the layout's right margin, which keeps the fields
// off it: 471 - 1 - 131 leaves the form 339 pixels.
const int kPictureWidth = 130;

// A typed or pasted apostrophe is dropped, as is half of a character cut at
// the field's length.
class NoApostrophe : public WholeCharacters
{
public:
    using WholeCharacters::WholeCharacters;
    State validate(QString &input, int &pos) const override
    {
        // This goes first because it may change both input and pos. Its verdict is dropped, since
        // the cleaned text is accepted whatever was typed.
        WholeCharacters::validate(input, pos);
        // Only apostrophes left of the cursor shift it: in O'Neil' with the cursor at 3, before is
        // 1, the text becomes ONeil and the cursor 2, still just after the N.
        const int before = int(input.left(pos).count(QLatin1Char('\'')));
        input.remove(QLatin1Char('\''));
        pos -= before;
        return Acceptable;
    }
};

} // namespace

FrmLogin::FrmLogin(AppState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setFixedSize(kSize);
    // The dialog deletes itself once closed, so it must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);

    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);

    auto *noApostrophe = new NoApostrophe(this);
    m_txtUser = Controls::lineEdit("txtUser", 50);
    m_txtUser->setValidator(noApostrophe);
    m_txtPassword = Controls::lineEdit("txtPassword", 50);
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setValidator(noApostrophe);

    auto *userLabel = new QLabel(QStringLiteral("&User Name"));
    userLabel->setBuddy(m_txtUser);
    auto *passwordLabel = new QLabel(QStringLiteral("&Password"));
    passwordLabel->setBuddy(m_txtPassword);

    m_cmdOK = Controls::button("cmdOK", QStringLiteral("Login"));
    m_cmdCancel = Controls::button("cmdCancel", QStringLiteral("Cancel"));
    for (QPushButton *button : {m_cmdOK, m_cmdCancel}) {
        button->setMinimumWidth(84);
        // Which button Enter presses is decided by the field in focus alone.
        button->setAutoDefault(false);
    }

    auto *heading = new QLabel(QStringLiteral("Quorry Tesselin"));
    QFont headingFont(QStringLiteral("Liberation Serif"));
    headingFont.setPixelSize(24);
    headingFont.setBold(true);
    headingFont.setItalic(true);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: #1d4e6e;"));

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(10);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(m_txtUser, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_txtPassword, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);

    auto *form = new QVBoxLayout;
    form->setContentsMargins(24, 18, 20, 18);
    form->addWidget(heading);
    form->addSpacing(10);
    form->addLayout(fields);
    form->addStretch();
    form->addLayout(buttons);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(1, 1, kPictureWidth + 1, 1);
    outer->addLayout(form);

    connect(m_cmdOK, &QPushButton::clicked, this, &FrmLogin::login);
    connect(m_cmdCancel, &QPushButton::clicked, this, &FrmLogin::reject);
    connect(this, &QDialog::rejected, this, &FrmLogin::cancelled);
    // Login is the default button only from the time the password takes the
    // focus, so Enter in the user name moves on and Enter in the password
    // logs in.
    handDefaultButtonByFocus(this, m_cmdOK, m_txtUser, {m_txtPassword});
    m_txtUser->setFocus();
}

Done FrmLogin::load()
{
    const Done opened = OpenDatabase(m_state);
    if (!opened.ok())
        return opened;
    m_txtUser->setText(LoginCheck::rememberedUser());
    // Selected, so that typing replaces the remembered name.
    m_txtUser->selectAll();
    return {};
}

void FrmLogin::login()
{
    if (!m_state.DbConnection) {
        Messages::critical(QStringLiteral("The database is not open."));
        return;
    }
    const LoginCheck::Result result =
        LoginCheck::check(m_state.db(), m_txtUser->text(), m_txtPassword->text());
    // Every outcome but Good returns with the dialog still open. An empty field gets the focus,
    // Wrong returns to the user name with its text selected, and Failed leaves the focus where it
    // is.
    switch (result.outcome) {
    case LoginCheck::Outcome::EmptyUser:
        Messages::info(result.message);
        m_txtUser->setFocus();
        return;
    case LoginCheck::Outcome::EmptyPassword:
        Messages::info(result.message);
        m_txtPassword->setFocus();
        return;
    case LoginCheck::Outcome::Wrong:
        Messages::info(result.message, result.title);
        m_txtUser->setFocus();
        m_txtUser->selectAll();
        return;
    case LoginCheck::Outcome::Failed:
        Messages::critical(result.message);
        return;
    case LoginCheck::Outcome::Good:
        break;
    }
    // Reached only after a good login, so a mistyped name does not replace the remembered one.
    LoginCheck::rememberUser(m_txtUser->text());
    // Closing only schedules the dialog's deletion, so the signal still goes
    // out from a live object.
    accept();
    emit loggedIn(result);
}

void FrmLogin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect picture(width() - kPictureWidth, 0, kPictureWidth, height());
    p.drawPixmap(picture, ShellArt::loginSidePicture(picture.size()));
    p.setPen(QColor(0x17, 0x3f, 0x5f));
    // Drawn last, so the border lies over the picture's edge. The outline of a rectangle falls one
    // pixel beyond its width and height, hence the -1: at 471 pixels wide the right line lands on
    // column 470, the last one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Subtracting the dialog's own middle, (235, 107), turns the screen's centre into a top left
    // corner: a centre of (960, 540) gives (725, 433).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
