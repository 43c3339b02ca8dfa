/*
 * Joins the shared database fixture to GoogleTest's Test, so TEST_F cases can use both.
 */
#pragma once

#include "support/DatabaseFixture.h"

class AdminFixture : public DatabaseFixture, public ::testing::Test
{
};
