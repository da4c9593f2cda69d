#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace folivar::authorities {

// The first authority holding a number, of any type: one of the preferred
// type when there is one, else the lowest type.
struct NumberedAuthority {
    QString arnType;
    QVariant heading;
};
std::optional<NumberedAuthority> firstAuthorityNumbered(const db::Database& db, const QString& arn,
                                                        const QString& preferredType = {});

// The name ARNTYPES gives a type; nullopt when it has no row.
std::optional<QString> typeDescription(const db::Database& db, const QString& arnType);

// Two authorities of one type with the same heading, compared in capitals:
// of the first such group in type and heading order, its lowest number as
// the master and its highest as the secondary.
struct DuplicatePair {
    QString arnType;
    QString master;
    QString secondary;
};
std::optional<DuplicatePair> findDuplicatePair(const db::Database& db);

// Merges the secondary authority into the master of the same type, all or
// nothing: the catalogue subfields linked to the secondary link the master
// and take the value of its subfield with the same code (keeping their text
// where it has none), and the records holding them are indexed again from
// their new values; the secondary's relations and members' interests pass
// to the master, less those it has already and any between the two; the
// secondary and its subfields are deleted. The master's own subfields and
// heading stay.
void mergeAuthority(const db::Database& db, const QString& arnType, const QString& master, const QString& secondary);

} // namespace folivar::authorities
