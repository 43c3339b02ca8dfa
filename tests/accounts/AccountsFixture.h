#pragma once

#include "support/DatabaseFixture.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"

// The fixture database opened as the program opens it, the messages shown,
// and printed reports read back from the PDF they make.
class AccountsFixture : public DatabaseFixture, public PrintedReports, public ::testing::Test
{
protected:
    ScriptedMessages m_messages;
};
