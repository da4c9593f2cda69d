// Built with the address and undefined-behaviour sanitisers: seeded
// mutations of the real exchange files through the reader, the frame check,
// the mapping and the whole import.
#include "fuzz/mutator.h"
#include "fuzz/read_and_map.h"
#include "marc_test_support.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "stackhold/tools/import_run.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace folivar;

namespace {

// The real files whole, and each of their records alone.
QList<QByteArray> seeds()
{
    QList<QByteArray> seeds;
    for (const char* name : {"loc-10.mrc", "loc-20.mrc", "utf8-1.mrc", "unimarc-1.mrc"}) {
        const QByteArray file = test::readAll(test::marcFixture(QString::fromLatin1(name)));
        // The split takes away the record terminator 0x1D, so it is put back on each piece. A
        // piece of 24 bytes or fewer holds no more than a leader and is skipped, as is the empty
        // piece after a final terminator.
        seeds.append(file);
        for (const QByteArray& record : file.split('\x1d'))
            if (record.size() > 24)
                seeds.append(record + '\x1d');
    }
    return seeds;
}

bool isRefusal(const QString& text)
{
    return text.startsWith(QLatin1String("Record ")) && text.contains(QLatin1String(" cannot be read: "));
}

} // namespace

TEST(MarcFuzz, MutatedFilesAreReadAndMappedOrRefusedWithAReason)
{
    const QList<QByteArray> base = seeds();
    // Without the split into records there would be only 4 seeds, one for each file; loc-10 and
    // loc-20 split give 11 + 21 = 32.
    ASSERT_GT(base.size(), 30);
    const tools::MarcCodeMap codes(test::fuzzCodeTable());
    // A constant seed repeats the same inputs on each run, so the i in a failure message is enough
    // to find the input again.
    test::Mutator mutator(20261217);
    int mapped = 0;
    for (int i = 0; i < 100000; ++i) {
        const QByteArray input = mutator.mutate(base[mutator.pick(int(base.size()))]);
        const test::ReadOutcome outcome = test::readAndMap(input, codes);
        // An input read without failure but without a record either is accepted, yet not counted
        // as mapped.
        if (outcome.failure.isEmpty())
            mapped += outcome.records > 0;
        else
            ASSERT_TRUE(isRefusal(outcome.failure)) << i << ": " << outcome.failure.toStdString();
    }
    // The mutations must reach the mapping, not only the frame check.
    EXPECT_GT(mapped, 10000);
}

TEST(MarcFuzz, MutatedFilesGoThroughTheWholeImport)
{
    test::TestDatabase fixture(db::Engine::SQLite);
    const db::Database& db = fixture.db();
    dialogs::ScriptedResponder responder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("in.mrc"));
    const QList<QByteArray> base = seeds();
    test::Mutator mutator(17122026);
    tools::ImportHooks hooks;
    int shown = 0;
    hooks.showBrn = [&shown](const QString&) { ++shown; };
    hooks.stopRequested = [] { return false; };
    for (int i = 0; i < 1000; ++i) {
        test::writeAll(path, mutator.mutate(base[mutator.pick(int(base.size()))]));
        // The database lives through all 1000 runs, so the rows added are a difference of two
        // counts, while shown starts at 0 for each run.
        const int pubsBefore = db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS")).toInt();
        shown = 0;
        responder.clear();
        responder.pickFile(path);
        tools::runMarcImport(db, hooks);
        const QStringList messages = responder.messageTexts();
        ASSERT_FALSE(messages.isEmpty()) << i;
        const int added = db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS")).toInt() - pubsBefore;
        // The last message decides the outcome, since texts about single codes may come before
        // "Finished". A refusal must stand alone, with no row added.
        if (isRefusal(messages.last())) {
            EXPECT_EQ(messages.size(), 1) << i;
            EXPECT_EQ(added, 0) << i;
        } else {
            ASSERT_EQ(messages.last(), QStringLiteral("Finished")) << i << ": " << messages.last().toStdString();
            EXPECT_EQ(added, shown) << i;
        }
    }
}

TEST(MarcFuzz, MutatedBlockFilesAreCutCheckedAndMapped)
{
    const QByteArray blocks = test::readAll(qEnvironmentVariable("FOLIVAR_SOURCE_DIR")
                                            + QStringLiteral("/tests/fuzz/seeds/fuzz_staged_reader/blocks.txt"));
    ASSERT_FALSE(blocks.isEmpty());
    const tools::MarcCodeMap codes(test::fuzzCodeTable());
    // The unchanged blocks must give 4 first; otherwise a low count below would say nothing about
    // the mutations.
    ASSERT_EQ(test::readAndMapStaged(blocks, codes), 4);
    test::Mutator mutator(20261218);
    // Counts inputs, not records: a mutated file adds 1 however many of its blocks are mapped.
    int passed = 0;
    for (int i = 0; i < 2000; ++i)
        passed += test::readAndMapStaged(mutator.mutate(blocks), codes) > 0;
    // The mutations must reach the mapping of records that pass the check.
    EXPECT_GT(passed, 200);
}
