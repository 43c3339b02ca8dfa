#pragma once

#include "support/DatabaseFixture.h"

#include <QString>

#include <gtest/gtest.h>

// A table of kRows rows whose names run backwards: in the order of names
// the row at position r has the code kRows - r. Qty is the code modulo 7,
// Amount a quarter of the code (exact in binary, so sums compare exactly).
class PagedRowsFixture : public ::testing::Test, public DatabaseFixture
{
protected:
    static constexpr int kRows = 3000;
    static constexpr int kPage = 100;

    PagedRowsFixture()
    {
        exec("CREATE TABLE PagedRows(Code INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, "
             "Qty INTEGER, Amount REAL)");
        exec("CREATE INDEX PagedRowsName ON PagedRows(Name)");
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO PagedRows SELECT i, printf('Item %05d', ? + 1 - i), i % 7, i * 0.25 "
             "FROM n",
             {kRows, kRows});
    }

    static QString query()
    {
        return "SELECT Code, Name, Qty, Amount FROM PagedRows WHERE Qty >= ? ORDER BY Name";
    }
    static int codeAt(int row) { return kRows - row; }
};
