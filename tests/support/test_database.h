#pragma once

#include "platform/db/database.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace folivar::test {

// A fresh database for one test: a new SQLite file, or a new database on the
// throwaway PostgreSQL cluster that scripts/pg-cluster started (its address
// comes from FOLIVAR_PG_HOST, FOLIVAR_PG_PORT and FOLIVAR_PG_USER). Server
// tests fail, never skip, when that cluster cannot be reached.
class TestDatabase {
public:
    enum class Content { Empty, FreshSchema };

    explicit TestDatabase(db::Engine engine, Content content = Content::FreshSchema);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const db::Database& db() const { return db_; }
    // Another connection to the same database (for tests of concurrent use).
    db::Database connectAgain() const;
    db::Engine engine() const { return engine_; }
    // The SQLite file, or the PostgreSQL database's name.
    const QString& location() const { return location_; }
    // A connect string for server mode: "DSN=;UID=…;PWD=;DATABASE=…;SERVER=…;PORT=…".
    QString connectString() const;
    // The working folder of a file-mode test (holds data/Folivar.db).
    QString workingFolder() const;

private:
    db::Engine engine_;
    QString location_;
    std::unique_ptr<QTemporaryDir> dir_;
    db::Database db_;
};

// The address of the test cluster; an error message in *error when unset.
db::ServerAddress testServer(const QString& database, QString* error = nullptr);

// Names the two instances of a test parameterised over db::Engine.
struct EngineName {
    std::string operator()(const ::testing::TestParamInfo<db::Engine>& info) const
    {
        return info.param == db::Engine::SQLite ? "SQLite" : "Postgres";
    }
};

#define FOLIVAR_BOTH_ENGINES(Suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Modes, Suite,                                                          \
                             ::testing::Values(::folivar::db::Engine::SQLite,                       \
                                               ::folivar::db::Engine::PostgreSQL),                  \
                             ::folivar::test::EngineName())

} // namespace folivar::test
