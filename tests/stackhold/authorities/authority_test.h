#pragma once

#include "platform/dialogs/scripted_responder.h"
#include "search/engine/engine.h"
#include "shared/program_values.h"
#include "stackhold/authorities/new_authority_port.h"
#include "support/test_database.h"

#include "../../search/scripted_search_windows.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace folivar::test {

// The new-authority dialog as the windows see it: each call takes the next
// answer; "" stands for Cancel (or a failed insert, which the dialog has
// told), any other number is inserted as an authority of gCurrentARNType.
struct FakeNewAuthority {
    QStringList answers;
    QStringList typesAsked;  // gCurrentARNType at each call
    const db::Database* db = nullptr;
    authorities::NewAuthority port();
};

// A test of the authority logic over the search fixture (authorities PERS
// 100 and 101, SUBJ 102 to 105, SUBJ 102 UF 104 and BT 105), with the real
// search engine over scripted search windows and every box answered by script.
class AuthorityLogicTest : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    ScriptedSearchWindows windows;
    cSearchEngine engine{windows};
    FakeNewAuthority newAuthority;

    void SetUp() override;
    void TearDown() override;

    // The rows of a statement, each as its columns joined by "|" (Null as
    // "-"), in the statement's order.
    QStringList rowsOf(const QString& sql, const QVariantList& values = {}) const;
    void addAuthority(const QString& type, const QString& arn, const QList<QPair<QString, QVariant>>& subfields = {});
};

} // namespace folivar::test
