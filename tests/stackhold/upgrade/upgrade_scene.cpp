/*
 * Builds an older library by rolling a fresh database back to the given version and then adding
 * that version's rows, and reads the schema of a new library for comparison.
 */
#include "upgrade_scene.h"

#include "platform/db/sql.h"

#include <map>

namespace folivar::test {

const QDateTime UpgradeScene::startTime(QDate(2026, 5, 4), QTime(9, 0));

UpgradeScene::UpgradeScene(db::Engine engine, int major, int minor) : database(engine)
{
    setClock(&clock);
    rollBackSchema(db(), major, minor);
    addLibraryRows(db(), major, minor);
}

UpgradeScene::~UpgradeScene()
{
    // The clock is a member and goes after this body, so it must be uninstalled first.
    setClock(nullptr);
}

void UpgradeScene::stampVersion(int major, int minor) const
{
    db::execute(db(), QStringLiteral("UPDATE GLOBAL SET dbmajor = ?, dbminor = ?"), {major, minor});
}

SchemaShape freshSchemaShape(db::Engine engine)
{
    // Kept per engine, so the database is built and read once in a process.
    static std::map<db::Engine, SchemaShape> shapes;
    if (!shapes.count(engine)) {
        const TestDatabase fresh(engine);
        shapes[engine] = readSchemaShape(fresh.db());
    }
    return shapes.at(engine);
}

} // namespace folivar::test
