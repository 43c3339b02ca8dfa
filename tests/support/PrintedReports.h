#pragma once

#include "print/Report.h"
#include "print/ReportPainter.h"
#include "support/PdfText.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Reports printed into PDF files of a temporary folder, and read back. Mixed
// into a test fixture.
class PrintedReports
{
protected:
    // The path of a new PDF of the report.
    QString toPdf(const Print::Report &report)
    {
        const QString path = m_pdfs.filePath(QStringLiteral("print%1.pdf").arg(++m_written));
        const Done written = Print::printToPdf(report, path);
        EXPECT_TRUE(written.ok()) << written.message().toStdString();
        return path;
    }

    // The printed lines of every page, blanks run together, empty lines left out.
    QStringList printedLines(const Print::Report &report)
    {
        QStringList lines;
        for (const QString &page : PdfText::pages(toPdf(report)))
            lines << PdfText::lines(page);
        return lines;
    }

    QTemporaryDir m_pdfs;
    int m_written = 0;
};
