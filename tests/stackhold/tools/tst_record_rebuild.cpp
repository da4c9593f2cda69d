/*
 * Runs the rebuild of descriptions and index rows over ranges of records and checks which records
 * it reached, in what order and with what messages. The run is steered through hooks: it reports
 * each record and asks whether to go on, and its result tells where a later run should resume.
 * Test records start without a description, so the ones that have it afterwards are the ones
 * rebuilt. A separate test rebuilds the same library on SQLite and PostgreSQL and compares the
 * tables.
 */
#include "catalogue_tools_fixture.h"
#include "shared/awkward_records.h"

#include "newlibrary/demo_library.h"
#include "platform/db/procedures.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/derived_data.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "stackhold/tools/record_rebuild.h"
#include "support/refuse_statements.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>

using namespace folivar;
using test::brnOf;

namespace {

class RecordRebuild : public ::testing::TestWithParam<db::Engine> {
protected:
    test::TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder responder;

    // Stops the run from within: when `stopAfter` is shown the flag drops, and the run learns of
    // it when it next asks. The record being shown is still finished, so stopping at 3 leaves
    // records 1 to 3 rebuilt. Without `stopAfter` the run goes on to the end.
    tools::RebuildOutcome run(const QString& first, const QString& last, const QString& stopAfter = {})
    {
        bool running = true;
        tools::RebuildHooks hooks;
        hooks.showCurrent = [&](const QString& brn) {
            if (brn == stopAfter)
                running = false;
        };
        hooks.running = [&] { return running; };
        return tools::runRecordRebuild(db, first, last, hooks);
    }
    // The bare records have no ISBD until a rebuild writes one, so this lists the rebuilt records.
    QStringList describedRecords()
    {
        QStringList brns;
        for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT BRN FROM PUBS WHERE ISBD IS NOT NULL ORDER BY BRN")))
            brns.append(row.value(0).toString());
        return brns;
    }
    // Both ends are included: 5 to 20 gives sixteen numbers.
    static QStringList brns(int from, int to)
    {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list.append(brnOf(i));
        return list;
    }
};

// Null is written out so that it differs from an empty text. The lines are sorted here and not in
// SQL, since two engines may order the same text differently.
QStringList dump(const db::Database& db, const QString& sql)
{
    QStringList lines;
    for (const QSqlRecord& row : db::rows(db, sql)) {
        QStringList values;
        for (int i = 0; i < row.count(); ++i)
            values.append(row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
        lines.append(values.join(u'|'));
    }
    lines.sort();
    return lines;
}

// The status label as the main window's: what it painted, in order.
class PaintedStatus final : public QLabel, public StatusDisplay {
public:
    QStringList painted;
    void showStatus(const QString& text, int) override { setText(text); }
    QString statusText() const override { return text(); }
    int statusColour() const override { return 0; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Text is noted when it is painted and not when it is set, so a caption replaced before
        // any repaint does not count as seen. Repaints of the same text are noted once.
        if (painted.isEmpty() || painted.last() != text())
            painted.append(text());
        QLabel::paintEvent(event);
    }
};

} // namespace

TEST_P(RecordRebuild, RebuildsExactlyTheRangeWithTheServerCallsInOrder)
{
    test::addBareRecords(db, 1, 25);
    // Gives record 7 a subfield with an empty value, which the rebuild on SQLite has to remove.
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES ('00000007', '300', 'a', '0', '0', '', ' ')"));
    // The log has to exist before the run, so that it can hear the procedure calls.
    db::ProcedureCallLog log;
    const tools::RebuildOutcome outcome = run(QStringLiteral("00000005"), QStringLiteral("00000020"));

    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Completed")});
    EXPECT_EQ(describedRecords(), brns(5, 20));
    EXPECT_EQ(test::indexedRecords(db), brns(5, 20));
    // The leading article is kept apart in ISBDPrefix, so the description itself begins with
    // "heron".
    EXPECT_EQ(test::isbdOf(db, QStringLiteral("00000005")), QStringLiteral("heron number5 "));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ISBDPrefix FROM PUBS WHERE BRN = '00000005'")).toString(),
              QStringLiteral("The"));
    const int emptyRows = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CAT WHERE BRN = '00000007' AND CATValue = ''")).toInt();
    // On SQLite the program does the work itself and calls no procedure, so the list of calls
    // below applies only to the server.
    if (GetParam() == db::Engine::SQLite) {
        EXPECT_EQ(emptyRows, 0);
        EXPECT_TRUE(log.calls().isEmpty());
        return;
    }
    // Sixteen records with four calls each make 64 lines, with all four calls of one record before
    // the first of the next.
    QStringList expected;
    for (const QString& brn : brns(5, 20))
        for (const char* name : {"updatecatvalues", "isbd", "updatesearchindex", "updatecatfromstock"})
            expected.append(QString::fromLatin1(name) + u' ' + brn);
    QStringList heard;
    // A call without exactly one argument is listed with a question mark. It then fails the
    // comparison, and no argument is read from an empty list.
    for (const db::ProcedureCall& call : log.calls())
        heard.append(call.name + u' ' + (call.arguments.size() == 1 ? call.arguments.front().toString() : QStringLiteral("?")));
    EXPECT_EQ(heard, expected);
}

// A linked subfield whose authority changed: one run takes the new heading
// into the subfield, and the description and the index are built from it.
TEST_P(RecordRebuild, OneRunBuildsTheDescriptionAndIndexFromTheRefreshedValues)
{
    test::addBareRecords(db, 1, 3);
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000101', 'Vandermerwe')"));
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                   "VALUES ('PERS', '00000101', 'a', '0', 'Vandermerwe')"));
    // KeyValue links the subfield to authority 00000101, while its value still has the old
    // spelling.
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES ('00000002', '700', 'a', '0', '0', 'Van der Merwe', '00000101')"));
    // Indexes the old spelling first, so that the check further down proves that the run replaced
    // the stale term.
    RebuildSearchIndex(db, QStringLiteral("00000002"));
    PaintedStatus status;
    status.show();
    setStatusDisplay(&status);
    run(QStringLiteral("00000001"), QStringLiteral("00000003"));
    // Handles the repaints still waiting, so that the last text gets painted and noted. The
    // display is then taken away, because `status` is a local that must not be used after this
    // test.
    QCoreApplication::processEvents();
    setStatusDisplay(nullptr);

    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = '00000002' AND MARC = '700'")).toString(),
              QStringLiteral("Vandermerwe"));
    EXPECT_EQ(dump(db, QStringLiteral("SELECT Term FROM SEARCHINDEX WHERE BRN = '00000002' AND MARC = '700'")),
              QStringList{QStringLiteral("VANDERMERWE")});
    // The run's progress is painted, and "Ready" only once it has ended.
    EXPECT_TRUE(status.painted.contains(QStringLiteral("00000003: Updating Stock details..")))
        << status.painted.join(u'|').toStdString();
    // Starts at the first caption that begins with an eight-digit number, since "Ready" may have
    // been painted before the run. From there on it may appear only once, at the end.
    const qsizetype firstCaption = status.painted.indexOf(QRegularExpression(QStringLiteral("\\d{8}: .*")));
    ASSERT_GE(firstCaption, 0) << status.painted.join(u'|').toStdString();
    EXPECT_EQ(status.painted.mid(firstCaption).filter(QStringLiteral("Ready")), QStringList{QStringLiteral("Ready")});
    EXPECT_EQ(status.painted.last(), QStringLiteral("Ready"));
}

TEST_P(RecordRebuild, StopResumesAtTheNextRecordAndAFailureLeavesItsRecordAsItWas)
{
    test::addBareRecords(db, 1, 10);
    tools::RebuildOutcome outcome = run(QStringLiteral("00000001"), QStringLiteral("00000010"), brnOf(3));
    EXPECT_TRUE(outcome.stopped);
    // A stop gives the number after the last finished record: stopped during 3, resume at 4.
    EXPECT_EQ(outcome.resumeAt, brnOf(4));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Processing Stopped"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
    EXPECT_EQ(describedRecords(), brns(1, 3));

    // The index rows come after the description: a refusal there must take
    // the description back with it.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"), QStringLiteral("NEW.BRN = '00000005'"));
    // This run finishes record 4 and fails on 5.
    outcome = run(outcome.resumeAt, QStringLiteral("00000010"));
    EXPECT_FALSE(outcome.stopped);
    // A failure gives the failed record itself and not the one after it, so a later run tries it
    // again. `stopped` stays false, as nobody asked for a stop.
    EXPECT_EQ(outcome.resumeAt, brnOf(5));
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("Update BRNs stopped at BRN 00000005\r\n")))
        << responder.lastMessage().text.toStdString();
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_EQ(describedRecords(), brns(1, 4));
    EXPECT_EQ(test::indexedRecords(db), brns(1, 4));

    test::allowStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"));
    outcome = run(outcome.resumeAt, QStringLiteral("00000010"), brnOf(10));
    EXPECT_EQ(outcome.resumeAt, QString()) << "a stop during the last record has no next record";
    EXPECT_EQ(describedRecords(), brns(1, 10));
}

TEST(RecordRebuildParity, BothModesLeaveTheSameDerivedData)
{
    test::TestDatabase file(db::Engine::SQLite);
    test::TestDatabase server(db::Engine::PostgreSQL);
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    for (const test::TestDatabase* side : {&file, &server}) {
        // Both sides get the same records with the same fixed date, so a difference in the dumps
        // can come only from the engine or the rebuild.
        addDemoLibrary(side->db(), DemoSize{}, QDate(2026, 12, 17));
        test::addAwkwardRecords(side->db());
        test::addBareRecords(side->db(), 99000001, 99000003);
        tools::RebuildHooks hooks{[](const QString&) {}, [] { return true; }};
        // The range takes in every eight-digit number, and the hooks never ask for a stop.
        tools::runRecordRebuild(side->db(), QStringLiteral("00000000"), QStringLiteral("99999999"), hooks);
    }
    EXPECT_EQ(responder.messageTexts(), (QStringList{QStringLiteral("Completed"), QStringLiteral("Completed")}));
    for (const char* sql : {"SELECT BRN, ISBD, ISBDPrefix FROM PUBS", "SELECT BRN, MARC, Term FROM SEARCHINDEX",
                            "SELECT BRN, MARC, Seg, Item, CATValue, KeyValue FROM CAT"}) {
        const QStringList inFile = dump(file.db(), QString::fromLatin1(sql));
        const QStringList onServer = dump(server.db(), QString::fromLatin1(sql));
        // Two empty dumps would be equal too, so each query must find something.
        EXPECT_GT(inFile.size(), 0) << sql;
        EXPECT_EQ(inFile, onServer) << sql;
    }
}

FOLIVAR_BOTH_ENGINES(RecordRebuild);
