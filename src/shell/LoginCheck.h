#pragma once

#include <QString>
#include <QTime>

class Database;
struct AppState;

// The login's rules, apart from its dialog: which user the typed name and
// password find, and what a good login leaves in the shared state.
class LoginCheck
{
public:
    enum class Outcome {
        Good,
        EmptyUser,     // "Please Enter Valid User Name"
        EmptyPassword, // "Please Enter Valid Password"
        Wrong,         // "Invalid User Name Or Password, try again!"
        Failed,        // the database could not be read; see `message`
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message;  // what to tell the user when the login is not good
        QString title;    // the title of that message; empty for the program's own
        QString user;     // the trimmed, upper-cased user name of a good login
        QString userType; // "1" administrator, "0" normal user
    };

    // Looks the trimmed name and password up in `users`. The values are bound,
    // never joined into the statement; the comparison ignores letter case as
    // the columns do.
    static Result check(Database &db, const QString &typedUser, const QString &typedPassword);

    // The user name typed at the last good login, exactly as typed, kept in
    // the desktop user's settings: application "Quorry Tesselin", section
    // "TextBox", key "txtUser".
    static QString rememberedUser();
    static void rememberUser(const QString &typedUser);

    // A good login: CurrentUser, UserType and the status bar's user name and
    // login time.
    static void begin(AppState &state, const Result &good, const QTime &now);

    // The time as the desktop's locale writes it, with seconds.
    static QString timeText(const QTime &time);
};
