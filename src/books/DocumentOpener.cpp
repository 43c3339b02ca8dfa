#include "books/DocumentOpener.h"

#include "core/Messages.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"

void DocumentOpener::open(const LinkedDocument &linked)
{
    const Loaded<WindowOpening> target = m_links.target(linked);
    if (!readOrShow(target))
        return;
    // A window missing from the registry shows the document no more than
    // no window does.
    if (target->opensNothing() && !target->whyNothing.isEmpty())
        Messages::info(target->whyNothing);
    else if (target->opensNothing() || !WindowRegistry::instance().open(*target))
        Messages::info(QStringLiteral("Data not available"));
}
