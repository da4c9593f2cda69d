#pragma once

#include "platform/clock/clock.h"
#include "platform/dialogs/scripted_responder.h"
#include "platform/report/report_fixture.h"
#include "platform/report/report_form.h"
#include "platform/report/template_locator.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace folivar::test {

// Reports run on the report fixture: a fresh database with its rows as the
// program's database, the clock on the fixture's today, scripted boxes and
// the repository's templates; a viewer left open is closed afterwards.
class ReportFixtureTest : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    FixedClock clock{fixtureNow()};

    void SetUp() override
    {
        setClock(&clock);
        fillReportFixture(db);
        g().gDB = db;
        report::setReportDatabase([] { return g().gDB; });
        report::setReportsFolder(sourceReportsFolder());
    }
    void TearDown() override
    {
        delete report::ReportForm::current();
        report::setReportsFolder(QString());
        setClock(nullptr);
    }
};

} // namespace folivar::test
