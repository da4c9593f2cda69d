#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace folivar::authorities {

// A relation button of the thesaurus: the code it adds and its caption.
struct RelationButton {
    QString code;
    QString caption;
};
// The seven buttons, left to right.
const QList<RelationButton>& relationButtons();

enum class RelationAdded { Added, AlreadyThere };

// Adds the relation (type, arn, code, partner) together with its reverse
// row; a reverse that exists stays. AlreadyThere, writing nothing, when the
// relation itself exists; throws DbError on another failure (nothing
// written).
RelationAdded addRelation(const db::Database& db, const QString& arnType, const QString& arn, const QString& code,
                          const QString& partner);

// Deletes one relation and its reverse row, together.
void deleteRelation(const db::Database& db, const QString& arnType, const QString& arn, const QString& code,
                    const QString& partner);

// Deletes every relation a term owns and every one that points at it.
void deleteAllRelations(const db::Database& db, const QString& arnType, const QString& arn);

// The rebuild of a term the librarian leaves: on the server its heading and
// then its reverse rows, in a file its reverse rows.
void rebuildLeftTerm(const db::Database& db, const QString& arnType, const QString& arn);

// The statement of a term's relation list: its own rows joined to their
// partners' headings (a partner that no longer exists does not show); binds
// type and number.
QString relationListStatement();

} // namespace folivar::authorities
