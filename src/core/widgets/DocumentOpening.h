#pragma once

#include "core/LinkedDocument.h"

// What a report window calls with the document of the row the user opens;
// the window does not know where a document is shown or how.
class DocumentOpening
{
public:
    virtual ~DocumentOpening() = default;
    virtual void open(const LinkedDocument &linked) = 0;
};
