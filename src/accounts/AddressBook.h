#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "print/Report.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The address book (table AddressBook): one row per company name with its
// city, state, address, registration numbers, two contact persons, eight
// telephone numbers of its own, e-mail, web site, fax, transport and private
// mark. Every value is a text.
class AddressBook
{
public:
    explicit AddressBook(Database &db) : m_db(db) {}

    // The 25 columns in table order; an entry's values come in this order.
    static const QStringList &columns();
    // The kinds of search, as the search panel offers them.
    static const QStringList &searchKinds();

    // A query of the book with its values, bound to its ? marks in order.
    struct Query
    {
        QString sql;
        QVariantList values;
    };

    // Every company for the list, one query by state, city and name (rows
    // without a state first; the rowid last, so each row has a place of its
    // own and the last pages are read from the end): companyname, state,
    // city, ContactPerson, ContactPNo, ContactNo1, FaxNo, EmailID and
    // websiteaddress. A pick reads the company by its name, the first column.
    static QString listQuery();
    static constexpr int kListKeyColumn = 0;

    // The 25 stored values of the company of that name (a Null as an empty
    // text); nullopt when there is none.
    Loaded<std::optional<QStringList>> entry(const QString &name);

    // The cities and states in use, once each, in order (Nulls left out).
    Loaded<QStringList> cities();
    Loaded<QStringList> states();

    // Stores the 25 values (each without its leading and trailing blanks).
    // With an empty `editKey` the company is added; else the stored company
    // of that name is replaced, under a new name when the name was changed.
    // Name, city, state, address and contact person are required, and a name
    // may not be taken from another company. Replacing is one transaction.
    ActionResult save(const QStringList &typed, const QString &editKey);

    // Deletes the company of that name (leading and trailing blanks ignored).
    ActionResult remove(const QString &name);

    // What the search data of a kind can be: each company name, city or
    // state once, in order; each non-empty telephone number of every company
    // (numbers that two companies share come twice); each non-empty contact
    // person. An empty list for an unknown kind.
    Loaded<QStringList> searchData(const QString &kind);

    // The query of the companies (columns as in listQuery(), in the order
    // the table keeps them) whose value of the kind equals the search text
    // without its leading and trailing blanks (any of the ten telephone
    // numbers, either contact person). nullopt when the kind is unknown or
    // the text is empty: there is nothing to search for.
    static std::optional<Query> searchQuery(const QString &kind, const QString &text);

    // The printed book of the companies of one city or one state (kind "City"
    // or "State"), grouped by state and city; nullopt for another kind or an
    // empty text: there is nothing to print by.
    Loaded<std::optional<Print::Report>> allRecGrouping(const QString &kind, const QString &text);
    // The printed sheet of one company; nullopt when there is none of that
    // name.
    Loaded<std::optional<Print::Report>> singleRecord(const QString &name);

private:
    Database &m_db;
};
