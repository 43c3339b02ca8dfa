#include "enquiries/EnquiriesWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "enquiries/EnquiryWindow.h"
#include "enquiries/FrmGraph.h"
#include "enquiries/FrmStocKRegister.h"
#include "enquiries/FrmStockAnalysis.h"

void registerEnquiriesWindows()
{
    WindowRegistry &windows = WindowRegistry::instance();
    windows.add(QStringLiteral("FrmStocKRegister"),
                [] { return new FrmStocKRegister(appState()); });
    windows.add(QStringLiteral("FrmStockAnalysis"),
                [] { return new FrmStockAnalysis(appState()); });
    windows.add(QStringLiteral("FrmGraph"), [] { return new FrmGraph(appState()); });
    // A window of several kinds is made with its first policy and takes the
    // kind its opening hands it.
    for (const EnquiryPolicy *policy : EnquiryPolicy::all())
        if (!windows.has(policy->window))
            windows.add(policy->window,
                        [policy] { return new EnquiryWindow(appState(), *policy); },
                        WindowRegistry::Instance::NewEachTime);
}
