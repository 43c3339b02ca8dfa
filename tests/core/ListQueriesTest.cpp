#include "core/ListQueries.h"

#include <gtest/gtest.h>

namespace {

struct Rewrite
{
    const char *sql;
    const char *withoutOrder;
    const char *reversed;
};

// How a list's query loses its order for the count and turns it round to
// read from the end: only its own, top-level order, and never one that binds
// a value or that a LIMIT or a comment follows.
TEST(ListQueries, TheOrderIsDroppedOrTurnedRoundOnlyWhereItIsTheQuerysOwn)
{
    const Rewrite cases[] = {
        {"SELECT a, b FROM t ORDER BY a, b DESC", "SELECT a, b FROM t",
         "SELECT a, b FROM t ORDER BY a DESC, b ASC"},
        {"SELECT a FROM t order by lower(a) asc", "SELECT a FROM t",
         "SELECT a FROM t ORDER BY lower(a) DESC"},
        {"SELECT a FROM t ORDER BY coalesce(a, b), c", "SELECT a FROM t",
         "SELECT a FROM t ORDER BY coalesce(a, b) DESC, c DESC"},
        // Words and orders that are not the query's own.
        {"SELECT orderNo, 'ORDER BY x' FROM t ORDER BY orderNo", "SELECT orderNo, 'ORDER BY x' FROM t",
         "SELECT orderNo, 'ORDER BY x' FROM t ORDER BY orderNo DESC"},
        {"SELECT a FROM (SELECT a FROM t ORDER BY a)", "SELECT a FROM (SELECT a FROM t ORDER BY a)", ""},
        {"SELECT a FROM t WHERE b = ?", "SELECT a FROM t WHERE b = ?", ""},
        // Orders the rows depend on stay as they are.
        {"SELECT a FROM t ORDER BY a = ?", "SELECT a FROM t ORDER BY a = ?", ""},
        {"SELECT a FROM t ORDER BY a LIMIT 5", "SELECT a FROM t ORDER BY a LIMIT 5", ""},
        {"SELECT a FROM t -- the list\nORDER BY a", "SELECT a FROM t -- the list\nORDER BY a", ""},
        {"SELECT 'open FROM t ORDER BY a", "SELECT 'open FROM t ORDER BY a", ""},
    };
    for (const Rewrite &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(ListQueries::withoutOrder(sql), QString::fromUtf8(c.withoutOrder)) << c.sql;
        EXPECT_EQ(ListQueries::reversedOrder(sql), QString::fromUtf8(c.reversed)) << c.sql;
    }
}

TEST(ListQueries, TheCountAndTotalsWrapTheQueryWithoutItsOrder)
{
    const QString sql = ListQueries::bare(QStringLiteral("  SELECT a, b, c FROM t ORDER BY a ; ; "));
    EXPECT_EQ(sql, QStringLiteral("SELECT a, b, c FROM t ORDER BY a"));
    EXPECT_EQ(ListQueries::page(sql), sql + QStringLiteral(" LIMIT :pageRows OFFSET :pageOffset"));
    EXPECT_EQ(ListQueries::aggregate(sql, 3, {0, 2}),
              QStringLiteral("WITH paged_list_rows(f0, f1, f2) AS (SELECT a, b, c FROM t)"
                             " SELECT count(*), SUM(val(f0)), SUM(val(f2)) FROM paged_list_rows"));
    EXPECT_EQ(ListQueries::counting(sql, 3, {2}),
              QStringLiteral("WITH paged_list_rows(f0, f1, f2) AS (SELECT a, b, c FROM t)"
                             " SELECT val(f2) FROM paged_list_rows"));
    EXPECT_EQ(ListQueries::counting(sql, 3, {}),
              QStringLiteral("WITH paged_list_rows(f0, f1, f2) AS (SELECT a, b, c FROM t)"
                             " SELECT 1 FROM paged_list_rows"));
}

} // namespace
