#include "enquiries/EnquiriesWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "enquiries/EnquiryWindow.h"

void registerEnquiriesWindows()
{
    // A window of several kinds is made with its first policy and takes the
    // kind its opening hands it.
    for (const EnquiryPolicy *policy : EnquiryPolicy::all())
        if (!WindowRegistry::instance().has(policy->window))
            WindowRegistry::instance().add(
                policy->window, [policy] { return new EnquiryWindow(appState(), *policy); },
                WindowRegistry::Instance::NewEachTime);
}
