#pragma once

#include "platform/db/database.h"
#include "platform/db/sql.h"

#include <QString>
#include <QVariant>

namespace folivar {

// The data the system derives from catalogue and authority records. Each
// procedure takes the file-mode path on SQLite and has the server's own
// procedure do the same work on PostgreSQL.

// Replaces a record's SEARCHINDEX rows: every word of its looked-up subfields,
// cut as a search cuts typed text, at least two characters long and not part
// of the GLOBAL lists Articles and CommonTerms (a Null list counts as empty),
// stored in capitals once per tag.
void RebuildSearchIndex(const db::Database& db, const QString& brn);

// The file-mode work of RebuildSearchIndex with its statements prepared
// once, for writers that rebuild many records; the caller holds the
// transaction.
class SearchIndexWriter {
public:
    explicit SearchIndexWriter(const db::Database& db);
    void rebuild(const QString& brn);

private:
    db::Statement lists_;
    db::Statement subfields_;
    db::Statement remove_;
    db::Statement insert_;
};

// Deletes a record's CAT rows whose value is an empty text (one value: the
// BRN). The rows are found through the record's key ("+" keeps the values'
// index out): through that index every empty value of the catalogue would
// be visited for each record.
const QString& dropEmptyValuesSql();

// Rewrites the reverse THESAURUS rows of an authority from its own relations
// (BT/NT, US/UF, FT/LT are each other's reverse, RT its own).
void MakeReciprocalTerms(const db::Database& db, const QString& arnType, const QString& arn);

// Rebuilds an authority's heading: its subfield values joined by ", ", "{}"
// without subfields. False when a step failed: the heading stays as it was,
// and a transaction the caller has open stays usable.
bool UpdateARNValue(const db::Database& db, const QString& arnType, const QString& arn);

// Refreshes the values of a record's linked subfields from their authorities
// and drops the links whose authority no longer holds that subfield.
void RefreshCATKeyValues(const db::Database& db, const QString& brn);

// The file-mode work of RefreshCATKeyValues with its statements prepared
// once; the caller holds the transaction.
class KeyValueRefresher {
public:
    explicit KeyValueRefresher(const db::Database& db);
    void refresh(const QString& brn);

private:
    db::Statement values_;
    db::Statement unlinks_;
};

// The GLOBAL word lists that the index leaves out (Articles, CommonTerms);
// Null when GLOBAL has no row.
struct WordLists {
    QVariant articles;
    QVariant commonTerms;
};
WordLists ReadWordLists(const db::Database& db);

// The words of one subfield value that go into the index: the value composed
// (NFC), the words in capitals.
QStringList IndexTerms(const QString& value, const QVariant& articles, const QVariant& commonTerms);

// The reverse of a thesaurus relation code; empty for a code of no relation.
QString ReciprocalTermType(const QString& termType);

} // namespace folivar
