#pragma once

// The purchase bill's Add, Save and reopening by id and by invoice on a
// month's and on five years' generated shop; prints its figures and query
// plans. 0 when both shops could be opened.
int runPurchaseSaveBench();
