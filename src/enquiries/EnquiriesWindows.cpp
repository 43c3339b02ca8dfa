#include "enquiries/EnquiriesWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "enquiries/FrmGraph.h"
#include "enquiries/FrmStocKRegister.h"
#include "enquiries/FrmStockAnalysis.h"

void registerEnquiriesWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmStocKRegister"),
                                   [] { return new FrmStocKRegister(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmStockAnalysis"),
                                   [] { return new FrmStockAnalysis(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmGraph"),
                                   [] { return new FrmGraph(appState()); });
}
