#pragma once

#include "core/print/Report.h"
#include "core/print/ReportPainter.h"
#include "support/DatabaseFixture.h"
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"

#include <QTemporaryDir>

// The fixture database opened as the program opens it, the messages shown,
// and printed reports read back from the PDF they make.
class AccountsFixture : public DatabaseFixture, public ::testing::Test
{
protected:
    QString toPdf(const Print::Report &report)
    {
        const QString path = m_pdfs.filePath(QStringLiteral("print%1.pdf").arg(++m_written));
        QString error;
        EXPECT_TRUE(Print::printToPdf(report, path, &error)) << error.toStdString();
        return path;
    }

    // The printed lines of every page, blanks run together, empty lines left out.
    QStringList printedLines(const Print::Report &report)
    {
        QStringList lines;
        for (const QString &page : PdfText::pages(toPdf(report))) {
            for (const QString &line : page.split(QLatin1Char('\n'))) {
                if (!line.trimmed().isEmpty())
                    lines << line.simplified();
            }
        }
        return lines;
    }

    ScriptedMessages m_messages;
    QTemporaryDir m_pdfs;
    int m_written = 0;
};
