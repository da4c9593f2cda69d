#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace folivar::authorities {

// The heading of an authority (Null when it holds none); nullopt when the
// authority does not exist. Throws DbError when it cannot be read.
std::optional<QVariant> readHeading(const db::Database& db, const QString& arnType, const QString& arn);

// Whether an authority of that type and number exists.
bool authorityExists(const db::Database& db, const QString& arnType, const QString& arn);

// Deletes an authority with its subfields and the catalogue subfields linked
// to it, all or nothing. THESAURUS and INTERESTS rows stay.
void deleteAuthority(const db::Database& db, const QString& arnType, const QString& arn);

// The records holding a subfield linked to the authority, each once.
QStringList linkedRecords(const db::Database& db, const QString& arnType, const QString& arn);

// Refreshes every record linked to the authority from its subfields, all or
// nothing.
void relinkAuthority(const db::Database& db, const QString& arnType, const QString& arn);

// An authority type with its name, as ARNTYPES lists them.
struct AuthorityType {
    QString code;
    QString description;
};
QList<AuthorityType> readAuthorityTypes(const db::Database& db);

// The search engine's field for an authority type (PERS 10 … PUBL 16);
// nullopt for a type it has none for.
std::optional<qint16> searchFieldOf(const QString& arnType);

} // namespace folivar::authorities
