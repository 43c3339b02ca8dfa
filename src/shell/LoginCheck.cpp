/*
 * Turns a typed name and password into a result and puts a good result into the shared state.
 * check itself stores nothing, so its caller hands a Good result to begin and the typed name to
 * rememberUser. begin must run before MainMenus::applyLoginMenus, which reads UserType and is the
 * step that sets LoggedIn.
 */
#include "shell/LoginCheck.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Numbers.h"

#include <QLocale>
#include <QSettings>

namespace {

QSettings loginSettings()
{
    return QSettings(QStringLiteral("Quorry Tesselin"), QStringLiteral("Quorry Tesselin"));
}

const QString kUserKey = QStringLiteral("TextBox/txtUser");

} // namespace

LoginCheck::Result LoginCheck::check(Database &db, const QString &typedUser,
                                     const QString &typedPassword)
{
    Result result;
    const QString user = typedUser.trimmed();
    const QString password = typedPassword.trimmed();
    if (user.isEmpty()) {
        result.outcome = Outcome::EmptyUser;
        result.message = QStringLiteral("Please Enter Valid User Name");
        return result;
    }
    if (password.isEmpty()) {
        result.outcome = Outcome::EmptyPassword;
        result.message = QStringLiteral("Please Enter Valid Password");
        return result;
    }

    const Rows rows = db.select(
        QStringLiteral("SELECT * FROM users WHERE userids = ? AND userpasswords = ?"),
        {user, password});
    // Tested before isEmpty, so that a failed read is reported as such and not as a wrong
    // password.
    if (!rows.ok()) {
        result.outcome = Outcome::Failed;
        result.message = rows.error();
        return result;
    }
    if (rows.isEmpty()) {
        result.outcome = Outcome::Wrong;
        result.message = QStringLiteral("Invalid User Name Or Password, try again!");
        result.title = QStringLiteral("Login");
        return result;
    }

    // The third column makes an administrator when it is 1 as a number, held
    // as text or as a number; anything else, Null included, a normal user.
    const QVariant type = rows.first().value(2);
    const bool administrator = type.isValid() && Numbers::leadingNumber(type.toString()) == 1.0;
    result.outcome = Outcome::Good;
    // The name comes from what was typed, not from the row found: " anna " gives "ANNA".
    result.user = user.toUpper();
    result.userType = administrator ? QStringLiteral("1") : QStringLiteral("0");
    return result;
}

QString LoginCheck::rememberedUser()
{
    return loginSettings().value(kUserKey).toString();
}

void LoginCheck::rememberUser(const QString &typedUser)
{
    QSettings settings = loginSettings();
    settings.setValue(kUserKey, typedUser);
    // Writes the name out now instead of leaving that to the event loop or the destructor.
    settings.sync();
}

void LoginCheck::begin(AppState &state, const Result &good, const QTime &now)
{
    state.StatusBarUser = good.user;
    state.LoginTime = timeText(now);
    state.CurrentUser = good.user;
    state.UserType = good.userType;
}

QString LoginCheck::timeText(const QTime &time)
{
    // The long format carries seconds; it may name the time zone, which a
    // time of day does not need.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Removing the letter can leave a space at the end, hence the trim below: "HH:mm:ss t" becomes
    // "HH:mm:ss".
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}
