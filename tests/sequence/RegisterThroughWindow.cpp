/*
 * Works one register window through the whole item table, in category and code order, and turns
 * its labels into text lines keyed by item. Each pass types over the last item's category and
 * name, letting events settle before reading what they changed.
 */
#include "RegisterThroughWindow.h"

#include "enquiries/FrmStocKRegister.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>

std::map<QString, QString> shownRegisterLines(Sequence &shop)
{
    std::map<QString, QString> lines;
    // Set before the window is built, and left so in the shop's state afterwards.
    shop.state().BusinessMode = QStringLiteral("RETAIL");
    QPointer<FrmStocKRegister> window = new FrmStocKRegister(shop.state());
    EXPECT_TRUE(activate(window));
    auto *items = child<QTableView>(window, "LstItemCode");
    for (const QVariantList &item : shop.read(
             "SELECT Category, ItemCode, Description FROM ItemInfo ORDER BY Category, ItemCode")) {
        const QString category = item.value(0).toString();
        const QString code = item.value(1).toString();
        type(window, "CmbCategory", category);
        settle();
        type(window, "txtItem", item.value(2).toString());
        settle();
        const QStringList listed = listRows(window, "LstItemCode");
        // The code must fill the whole second field: P500 does not match a row of P5001.
        const int row = int(listed.indexOf(QRegularExpression(
            QStringLiteral("[^|]*\\|%1\\|.*").arg(QRegularExpression::escape(code)))));
        EXPECT_GE(row, 0) << code.toStdString() << ": " << listed.join(' ').toStdString();
        // An unlisted item fails the test and gets no line, but the rest are still read.
        if (row < 0)
            continue;
        const QRect cell = items->visualRect(items->model()->index(row, 1));
        // Apart enough from the last click not to make a double click of it.
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, cell.center(),
                          QApplication::doubleClickInterval() + 10);
        settle();
        EXPECT_EQ(text(window, "lblItem"), item.value(2).toString());
        std::vector<double> figures;
        for (const char *name :
             {"LblOpeningStock", "LblIncomings", "LblOutgoings", "LblClosingStock"})
            figures.push_back(child<QLabel>(window, name)->text().remove(QLatin1Char(',')).toDouble());
        lines[category + QLatin1Char('/') + code] =
            registerLine(figures[0], figures[1], figures[2], figures[3]);
    }
    delete window;
    settle();
    return lines;
}
