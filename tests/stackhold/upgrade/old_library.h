#pragma once

#include "platform/db/database.h"

namespace folivar::test {

// Turns a new library's database (schema 2.1) into one at an older schema
// version, as a library of that version left it: the tables, columns,
// indexes and code rows that the upgrade blocks from that version on add are
// taken away, the server's catalogue value index gets its older form, the
// tables of the search index's terms and the server's procedures are gone,
// and the version is stamped. Takes 1.2 to 2.0.
void rollBackSchema(const db::Database& db, int major, int minor);

// A few records, copies, members and loans of an older library, written with
// the columns its schema (major.minor) has. The imprints (210 c) name
// "O'Brien & Co" twice, "Penguin Books" and "Zed Press", and hold a blank,
// an empty and a missing publisher; copy "A4" has no record; copies lie in
// the locations MAIN and BRANCH (from 1.3 on) or none; members belong to the
// categories Staff and Pupil or none.
void addLibraryRows(const db::Database& db, int major, int minor);

// The publishers' texts as addLibraryRows catalogues them.
inline const QStringList& catalogedPublishers()
{
    static const QStringList publishers{QStringLiteral("O'Brien & Co"), QStringLiteral("Penguin Books"),
                                        QStringLiteral("Zed Press")};
    return publishers;
}

} // namespace folivar::test
