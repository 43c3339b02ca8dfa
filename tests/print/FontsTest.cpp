#include "print/Fonts.h"
#include "print/Report.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

#include <gtest/gtest.h>

// The fonts of the reports and of the screen draw a Hindi name in the
// Devanagari family, with a glyph for every letter (no empty boxes), and the
// Latin text beside it in the font's own family as before.
TEST(Fonts, HindiIsDrawnInTheDevanagariFamilyAndLatinInItsOwn)
{
    const QList<QFont> fonts{Print::font(QStringLiteral("Arial"), 9),
                             Print::font(QStringLiteral("Times New Roman"), 12, true),
                             Print::withDevanagari(QGuiApplication::font())};
    for (const QFont &font : fonts) {
        const QString own = QFontInfo(QFont(font.family())).family();
        QTextLayout layout(QStringLiteral("Ram राम मेडिकल स्टोर"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            families << run.rawFont().familyName();
            for (const quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << "a letter without a glyph in " << run.rawFont().familyName().toStdString();
        }
        EXPECT_TRUE(families.contains(own)) << font.family().toStdString();
        EXPECT_TRUE(families.contains(Print::DevanagariFamily)) << font.family().toStdString();
    }
}
