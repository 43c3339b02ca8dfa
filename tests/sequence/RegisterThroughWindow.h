#pragma once

#include "StockFigures.h"

// Each item's stock register as its window shows it ("category/code" ->
// "opening + in - out = closing", as StockFigures writes a register's line):
// the register window opened on the shop, and for each item its category
// picked, its name typed and its row clicked, its four figures read off the
// window's labels (a blank one read as 0).
std::map<QString, QString> shownRegisterLines(Sequence &shop);
