/*
 * Adds the engine's bytewise collation; the PostgreSQL cast matters because citext ignores case
 * under any collation.
 */
#include "byte_order.h"

namespace folivar::tools {

QString byteOrder(const db::Database& db, const QString& column)
{
    if (db.engine() == db::Engine::PostgreSQL)
        return column + QStringLiteral("::text COLLATE \"C\"");
    return column + QStringLiteral(" COLLATE BINARY");
}

} // namespace folivar::tools
