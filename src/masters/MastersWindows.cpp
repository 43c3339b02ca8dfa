#include "masters/MastersWindows.h"

#include "core/widgets/WindowRegistry.h"

void registerMastersWindows()
{
}
