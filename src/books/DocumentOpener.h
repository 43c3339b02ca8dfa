#pragma once

#include "books/DocumentLinks.h"
#include "widgets/DocumentOpening.h"

// Opens the document behind a report row in its own window, as the list's
// DocumentLinks::Options say, through the window registry alone: the values
// go with the opening, and the window that takes them asks "Want To
// Continue..." where it holds a document not saved. A row whose document
// opens nowhere shows why, or "Data not available".
class DocumentOpener : public DocumentOpening
{
public:
    DocumentOpener(Database &db, DocumentLinks::Options options)
        : m_links(db, std::move(options))
    {
    }

    void open(const LinkedDocument &linked) override;

private:
    DocumentLinks m_links;
};
