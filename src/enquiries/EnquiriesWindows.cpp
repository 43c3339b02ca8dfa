#include "enquiries/EnquiriesWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "enquiries/EnquiryWindow.h"

void registerEnquiriesWindows()
{
    for (const EnquiryPolicy *policy : EnquiryPolicy::all())
        WindowRegistry::instance().add(
            policy->window, [policy] { return new EnquiryWindow(appState(), *policy); },
            WindowRegistry::Instance::NewEachTime);
}
