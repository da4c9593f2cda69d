/*
 * Gives each stock test its own library, working folder and fixed time, so that results do not
 * depend on the day or on other tests. SetUp() makes the clock and the database those of the
 * program, and the helpers add titles and copies straight to the tables. Tests that use it must be
 * instantiated for the engines they run on.
 */
#pragma once

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace folivar::test {

// A library of the engine as the program's database, a working folder with
// its data folder, and every box answered by script.
class StockTest : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    // Refers into fixture, so it must stay declared after it.
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    QTemporaryDir folder;
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0))};

    void SetUp() override
    {
        setClock(&clock);
        g().gDB = db;
        QDir(folder.path()).mkpath(QStringLiteral("data/handheld"));
    }

    // The clock is a member of the test, so the program's pointer to it must be cleared before the
    // test object is destroyed.
    void TearDown() override { setClock(nullptr); }

    void addTitle(const QString& brn, const QString& pubType = QStringLiteral("BK"))
    {
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES (?, ?, ?)"),
                    {brn, pubType, QStringLiteral("Title of ") + brn});
    }
    // Without a barCode the default QVariant is null, and the column is stored as NULL.
    void addCopy(const QString& accNo, const QString& brn, const QVariant& barCode = {})
    {
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode) VALUES (?, ?, ?)"),
                    {accNo, brn, barCode});
    }
    QDate stockTakeDate(const QString& accNo) const
    {
        return db::readDate(db::scalar(db, QStringLiteral("SELECT StockTakeDate FROM STOCK WHERE AccNo = ?"), {accNo}));
    }
};

} // namespace folivar::test
