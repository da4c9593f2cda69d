#pragma once

#include "database.h"

#include <QSqlQuery>
#include <QVariantList>

namespace folivar::db {

// Calls one of the server's procedures by the name its callers use, in any
// letter case ("UpdateARN", "updateARN", "UPDATEARN"), binding every argument:
// SELECT * FROM name(?, …). The result is a forward-only query over the rows
// the procedure returns. Only names of the system's procedures are accepted,
// and only on a PostgreSQL connection. Throws DbError.
QSqlQuery callProcedure(const Database& db, const QString& name, const QVariantList& arguments);

} // namespace folivar::db
