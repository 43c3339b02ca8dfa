/*
 * Checks creating users, changing passwords and deleting users, first by the message, focus and
 * done flag that come back, then by what the users table or the list of ids holds. Each test feeds
 * its cases in order to one UserAdmin on one database, so a case that succeeds changes what the
 * later ones meet. Moving or removing such a case can break those after it.
 */
#include "AdminFixture.h"

#include "shell/admin/UserAdmin.h"

namespace {

using Type = UserAdmin::Type;

struct Expected
{
    const char *message;
    const char *focus;
    bool done;
};

// An empty expected focus also matches one that was never set, since Qt compares null and empty
// strings as equal. EXPECT lets the three parts fail separately.
void expectResult(const ActionResult &result, const Expected &expected)
{
    EXPECT_EQ(result.messages, QStringList{QString::fromLatin1(expected.message)});
    EXPECT_EQ(result.focus, QString::fromLatin1(expected.focus));
    EXPECT_EQ(result.done, expected.done);
}

} // namespace

class UserAdminTest : public AdminFixture
{
protected:
    UserAdmin users{db()};
};

TEST_F(UserAdminTest, NewUserChecksInOrderAndStoresTrimmed)
{
    struct Case
    {
        const char *id, *password, *confirm;
        Type type;
        Expected expected;
    } cases[] = {
        {"", "x", "x", Type::Admin, {"Please Enter username", "CmbUserName", false}},
        {"   ", "x", "x", Type::Admin, {"Please Enter username", "CmbUserName", false}},
        {"bob", "   ", "", Type::Admin, {"Please enter new password", "TxtNewPass", false}},
        {"bob", "Secret", "secret", Type::Admin,
         {"New password doesn't match with confirmation pass", "TxtConfirmPass", false}},
        {"bob", "secret", "secret", Type::None, {"Please select a user type", "", false}},
        {"ADMIN", "x", "x", Type::Normal, {"User id already exist", "", false}},
        {"  bob  ", " it's secret ", "it's secret", Type::Normal,
         {"User successfully created", "", true}},
        {"BOB", "x", "x", Type::Admin, {"User id already exist", "", false}},
        {"Ann", "pw", "pw", Type::Admin, {"User successfully created", "", true}},
    };
    // BOB is refused only because the case before it stored bob: ids clash whatever their case.
    // Passwords are trimmed but keep their case, so Secret does not match secret, while the one
    // with blanks around it matches its confirmation.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.password);
        expectResult(users.createUser(c.id, c.password, c.confirm, c.type), c.expected);
    }
    // The last column is 1 for an admin and 0 for a normal user.
    EXPECT_EQ(rows("SELECT * FROM users ORDER BY rowid"),
              (QStringList{"admin|admin|1", "bob|it's secret|0", "Ann|pw|1"}));
    EXPECT_EQ(users.userIds().valueOr({}), (QStringList{"admin", "bob", "Ann"}));
}

TEST_F(UserAdminTest, ChangePasswordNeedsTheCurrentOneInAnyCase)
{
    struct Case
    {
        const char *id, *current, *password, *confirm;
        Expected expected;
    } cases[] = {
        {" ", "admin", "new", "new", {"Please select username", "CmbUserName", false}},
        {"admin", "  ", "new", "new", {"Please enter current password", "TxtCurrentPass", false}},
        {"admin", "admin", "", "", {"Please enter new password", "TxtNewPass", false}},
        {"admin", "admin", "new", "NEW",
         {"New password doesn't match with confirmation pass", "TxtConfirmPass", false}},
        {"admin", "wrong", "new", "new", {"Current Password not matched", "", false}},
        {"Admin", " ADMIN ", " New1 ", "New1", {"User Password successfully changed", "", true}},
    };
    // The one success comes last because it replaces the password that earlier cases give as the
    // current one. ADMIN matches the stored admin, but New1 is stored in the case it was typed in.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.current);
        expectResult(users.changePassword(c.id, c.current, c.password, c.confirm), c.expected);
    }
    EXPECT_EQ(rows("SELECT * FROM users"), QStringList{"admin|New1|1"});
}

TEST_F(UserAdminTest, DeleteNeverTakesTheLoggedInUser)
{
    ASSERT_TRUE(users.createUser("clerk", "pw", "pw", Type::Normal).done);
    struct Case
    {
        const char *id, *currentUser;
        Expected expected;
    } cases[] = {
        {"", "ADMIN", {"Please select userid", "", false}},
        {"clerk", " CLERK ", {"U have logged in with this user id. U can not delete it", "", false}},
        {"clerk", "ADMIN", {"User successfully deleted", "", true}},
        // Deleted meanwhile (from another window, say): nothing to report as done.
        {"clerk", "ADMIN", {"This user id no longer exists", "", false}},
    };
    // CLERK with blanks around it still counts as the logged-in user. The same deletion is then
    // asked for twice: the first finds the row, the second finds none and must not report success.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        expectResult(users.deleteUser(c.id, c.currentUser), c.expected);
    }
    EXPECT_EQ(users.userIds().valueOr({}), QStringList{"admin"});
}
