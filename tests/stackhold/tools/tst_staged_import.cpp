/*
 * Tests the import of MARC block files by way of a staging table. Phase 1 cuts a file into
 * numbered rows of BRNImportExport; phase 2 takes them in that order, turns the ones that pass its
 * check into catalogue records, deletes those rows and flags the others. The rest covers the
 * import of rows marked complete, the import in one pass without the table, and the line feed
 * strip. The tools report through hooks and messages, so the tests compare the texts shown, the
 * tables and the next free BRN.
 */
#include "staged_fixture.h"

#include "stackhold/tools/staged_file_tools.h"
#include "stackhold/tools/staged_phases.h"

#include "platform/db/system_path.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <csignal>

using namespace folivar;
using test::blockFile;
using test::readAll;
using test::stagedRecord;
using test::writeAll;

namespace {

class StagedImport : public test::StagedTest {
protected:
    // Runs phase 1 on bytes in memory. The data has to be set before the buffer is opened.
    void phase1(const QByteArray& file)
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        tools::runStagingPhase1(db, buffer, hooks);
    }
    int codeRows(const QString& tag, const QString& item)
    {
        return db::scalar(db, QStringLiteral("SELECT count(*) FROM MARC WHERE MARC = ? AND Item = ? AND Description = ?"),
                          {tag, item, QStringLiteral("???")})
            .toInt();
    }
    // The flags of a staging row as "complete ERR45 ERRreclen RecLen", Null as "-".
    QString flags(qint64 seqNo)
    {
        const auto found = db::rows(
            db, QStringLiteral("SELECT complete, ERR45, ERRreclen, RecLen FROM BRNImportExport WHERE SeqNo = ?"), {seqNo});
        // A deleted row gives "gone". Null and false are kept apart: a row not yet judged reads "-
        // - - -", while one that failed the check starts with 0.
        if (found.empty())
            return QStringLiteral("gone");
        QStringList parts;
        for (int i = 0; i < 4; ++i) {
            const QVariant v = found.front().value(i);
            parts << (v.isNull() ? QStringLiteral("-") : i < 3 ? QString::number(v.toBool()) : v.toString());
        }
        return parts.join(u' ');
    }
};

// A record of about 600 bytes whose title names `n`.
QByteArray numbered(int n)
{
    return stagedRecord({{"001", "REC" + QByteArray::number(n)},
                         {"200", "1 $aTitle " + QByteArray::number(n) + ' ' + QByteArray(540, 'x')}});
}

// A record broken into lines of 70 bytes by CR LF, as the network's files are.
QByteArray brokenIntoLines(const QByteArray& record)
{
    QByteArray out;
    // `mid` gives whatever is left at the end, so the last line may be shorter than 70 bytes and
    // still gets its line end.
    for (qsizetype at = 0; at < record.size(); at += 70)
        out += record.mid(at, 70) + "\r\n";
    return out;
}

// A block file of `blocks` blocks of 2048 bytes, made as it is read: every
// block begins with a line feed except the last, which holds `record`.
class GeneratedBlocks : public QIODevice {
public:
    // The record is padded with spaces to fill the last block. The device is unbuffered because
    // readData works out each byte from pos(), which has to be the place really being read.
    GeneratedBlocks(qint64 blocks, const QByteArray& record) : blocks_(blocks), record_(record.leftJustified(2048, ' '))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // For 200,001 blocks this is 409,602,048 bytes, none of them stored, which is why the content
    // is made up on the fly.
    qint64 size() const override { return blocks_ * 2048; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = qMin(max, size() - pos());
        for (qint64 i = 0; i < n; ++i) {
            // The place in the file decides the byte. At 2047 it is the last dot of block 0, and
            // at 2048 the line feed that opens block 1.
            const qint64 at = pos() + i;
            const qint64 block = at / 2048;
            const qint64 offset = at % 2048;
            data[i] = block == blocks_ - 1 ? record_[offset] : offset == 0 ? '\n' : '.';
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 blocks_;
    QByteArray record_;
};

} // namespace

TEST_P(StagedImport, Phase1CutsTheBlocksIntoOneRowPerRecordInFileOrder)
{
    // Eight records of about 700 bytes with their line ends come to some
    // 5,000 bytes: the first two blocks carry 4,091 of them, the third is
    // short. What the whole blocks complete is cut; the rest is one row.
    QByteArray stream;
    QList<qsizetype> ends;
    for (int n = 1; n <= 8; ++n) {
        stream += brokenIntoLines(numbered(n));
        ends.append(stream.size());
    }
    // Five bytes of the second block are not part of the stream, so it carries 2,043 of its 2,048.
    const qsizetype inWholeBlocks = 2048 + 2043;
    QStringList wanted;
    qsizetype restFrom = 0;
    // A record is expected as a row of its own only if it ends within the two whole blocks. The
    // row has the record without its line breaks.
    for (int n = 1; n <= 8 && ends[n - 1] <= inWholeBlocks; ++n) {
        wanted << QStringLiteral("%1:").arg(n) + QString::fromLatin1(numbered(n));
        // Moves past the mark that ends a record. What follows the last record cut is the rest,
        // which begins with that record's line end.
        restFrom = stream.indexOf("#*", restFrom) + 2;
    }
    // Makes sure the sizes still fit the case: several records must be cut, and at least one must
    // be left for the rest.
    ASSERT_GE(wanted.size(), 4);
    ASSERT_LT(wanted.size(), 8) << "the short last block must complete a record";
    // The rest gets the next number and is kept as it was read, line ends included.
    wanted << QStringLiteral("%1:").arg(wanted.size() + 1) + QString::fromLatin1(stream.mid(restFrom));

    phase1(blockFile(stream));
    EXPECT_EQ(stagingRows(), wanted);
    EXPECT_TRUE(stagingRows().last().contains(QStringLiteral("\r\n")));
    EXPECT_FALSE(stagingRows().join(QString()).contains(QStringLiteral("BLK##")));
    // Text1 counts the records cut, so the row that holds the rest is not in it.
    EXPECT_EQ(text1.last(), QString::number(wanted.size() - 1));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Finished")});
}

TEST_P(StagedImport, Phase1KeepsOnlyTheLastFileAndStagesAShortFileWhole)
{
    // Four records of about 600 bytes fill more than one block, so this file is cut. Its four rows
    // have to be gone after the next run.
    phase1(blockFile(numbered(1) + numbered(2) + numbered(3) + numbered(4)));
    ASSERT_EQ(stagingRows().size(), 4);

    // Less than one block: no whole block was read, so nothing is cut.
    const QByteArray shortFile = numbered(5) + "\r\n" + numbered(6);
    phase1(shortFile);
    EXPECT_EQ(stagingRows(), QStringList{QStringLiteral("1:") + QString::fromLatin1(shortFile)});
}

TEST_P(StagedImport, Phase2ImportsWhatPassesTheCheckAndFlagsTheRest)
{
    const QByteArray sound = stagedRecord({{"001", "12345"}, {"200", "10$aBirds$fJane Smith"}});
    // A staged record has five characters before its 24-byte leader. That puts the record length
    // at 5, the base address at 17 and the entry map at 25. The directory follows at 29 with 12
    // bytes for each field: three of tag, four of length and five of start.
    const QByteArray otherMap = stagedRecord({{"200", "10$aNests"}}, "44");
    QByteArray wrongLength = stagedRecord({{"200", "10$aEggs"}});
    wrongLength.replace(5, 5, "00999");
    // The second field's start points one byte into the field.
    QByteArray misplaced = stagedRecord({{"001", "777"}, {"200", "10$aWings"}});
    // Skips the first directory entry and the tag and length of the second. Field 001 takes four
    // bytes, "777" and its end mark, so the right start would be 4.
    misplaced.replace(5 + 24 + 12 + 7, 5, "00005");

    // Phase 1's order rules, not the order the rows were written in.
    stage(4, misplaced);
    stage(2, otherMap);
    stage(1, sound);
    stage(3, wrongLength);
    const qint64 first = nextBrn();
    tools::runStagingPhase2(db, hooks);

    EXPECT_EQ(catRows(brnAfter(first)), (QStringList{QStringLiteral("001 # 0=12345"), QStringLiteral("200 a 0=Birds"),
                                                     QStringLiteral("200 f 0=Jane Smith")}));
    // Another entry map or a wrong record length does not keep a row out by itself: rows 2 and 3
    // are imported. Only row 4, with its misplaced field, fails.
    EXPECT_EQ(catRows(brnAfter(first + 1)), QStringList{QStringLiteral("200 a 0=Nests")});
    EXPECT_EQ(catRows(brnAfter(first + 2)), QStringList{QStringLiteral("200 a 0=Eggs")});
    // Three records took three numbers, so a row that fails the check uses none.
    EXPECT_EQ(nextBrn(), first + 3);
    EXPECT_EQ(count(QStringLiteral("PUBS")), 3);
    EXPECT_EQ(text1, (QStringList{brnAfter(first), brnAfter(first + 1), brnAfter(first + 2)}));
    // Text2 is shown when a row with a wrong length is met, here row 3, and gives the failures
    // before it, here none.
    EXPECT_EQ(text2, QStringList{QStringLiteral("0")});
    for (qint64 seqNo : {1, 2, 3})
        EXPECT_EQ(flags(seqNo), QStringLiteral("gone")) << seqNo;
    EXPECT_EQ(flags(4), QStringLiteral("0 - - -"));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Finished SA MARC Import")});

    // A row that fails again keeps its flags and gains those it earns now.
    db::execute(db, QStringLiteral("UPDATE BRNImportExport SET MARCString = ?"),
                {QString::fromLatin1(misplaced.replace(25, 2, "44"))});
    // Row 4 is still misplaced and now has entry map 44 as well, so ERR45 joins the flag it had.
    tools::runStagingPhase2(db, hooks);
    EXPECT_EQ(flags(4), QStringLiteral("0 1 - -"));
    EXPECT_EQ(nextBrn(), first + 3);
}

TEST_P(StagedImport, Phase2FlagsTheLengthAndCountsTheFailuresBeforeIt)
{
    QByteArray broken = stagedRecord({{"200", "10$aEggs"}});
    // Gives the first field a start of 3 where 0 would be right, so the row fails the check.
    broken.replace(5 + 24 + 7, 5, "00003");
    QByteArray brokenAndLong = broken;
    brokenAndLong.replace(5, 5, "00001");
    stage(1, broken);
    stage(2, broken);
    stage(3, brokenAndLong);
    tools::runStagingPhase2(db, hooks);
    // Rows with the same text are flagged one at a time, each by its number.
    EXPECT_EQ(flags(1), QStringLiteral("0 - - -"));
    EXPECT_EQ(flags(2), QStringLiteral("0 - - -"));
    // RecLen gets the length the record really has, without the five characters before the leader,
    // and not the 1 it claims.
    EXPECT_EQ(flags(3), QStringLiteral("0 - 1 %1").arg(broken.size() - 5));
    // Rows 1 and 2 failed before the wrong length turned up in row 3.
    EXPECT_EQ(text2, QStringList{QStringLiteral("2")});
    EXPECT_EQ(count(QStringLiteral("PUBS")), 0);
}

TEST_P(StagedImport, ARecordFailingWhileWrittenKeepsTheRowsBeforeAndLeavesItsOwnAsItWas)
{
    // From here on a value of "boom" cannot be written, so row 4 passes the check and fails only
    // while it is stored.
    refuseBoomValues();
    QByteArray broken = stagedRecord({{"200", "10$aEggs"}});
    broken.replace(5 + 24 + 7, 5, "00003");
    QByteArray brokenAndLong = broken;
    brokenAndLong.replace(5, 5, "00001");
    stage(1, stagedRecord({{"200", "10$aFirst"}}));
    stage(2, broken);
    stage(3, brokenAndLong);
    stage(4, stagedRecord({{"200", "10$aboom"}}));
    stage(5, stagedRecord({{"200", "10$aAfter"}}));
    const qint64 first = nextBrn();
    tools::runStagingPhase2(db, hooks);

    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages()[0].text.startsWith(QStringLiteral("There was an error accessing the database")))
        << responder.messages()[0].text.toStdString();
    EXPECT_EQ(catRows(brnAfter(first)), QStringList{QStringLiteral("200 a 0=First")});
    EXPECT_EQ(count(QStringLiteral("PUBS")), 1);
    // Row 1 took one number and row 4 another. Rows 2 and 3 took none, as they never got past the
    // check.
    EXPECT_EQ(nextBrn(), first + 2) << "the failing record's number stays used";
    EXPECT_EQ(flags(1), QStringLiteral("gone"));
    EXPECT_EQ(flags(2), QStringLiteral("0 - - -"));
    EXPECT_EQ(flags(3), QStringLiteral("0 - 1 %1").arg(broken.size() - 5));
    // Null flags show that neither the failing row nor the one after it was marked, so both can be
    // imported later.
    EXPECT_EQ(flags(4), QStringLiteral("- - - -"));
    EXPECT_EQ(flags(5), QStringLiteral("- - - -"));
    ASSERT_FALSE(text2.isEmpty());
    // Compares only the last text, since a block that is done again may show its figure more than
    // once.
    EXPECT_EQ(text2.last(), QStringLiteral("1")) << "rows failing the check before row 3, counted once";
}

TEST_P(StagedImport, ARecordWithBoxesAfterAPassingFailureIsImportedOnce)
{
    if (GetParam() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a failure that does not come again needs a counter outside the transaction";
    // The first write of a "flaky" value fails, the next ones pass: the
    // block is done again row by row, and the row whose boxes ended the
    // block is imported once.
    db::execute(db, QStringLiteral("CREATE SEQUENCE flaky_tries"));
    // A sequence is not rolled back with its transaction. The failed try uses up the 1, so the
    // next try draws a higher value and passes.
    db::execute(db, QStringLiteral("CREATE FUNCTION flaky() RETURNS trigger AS $$ BEGIN IF NEW.CATValue = 'flaky' "
                                   "AND nextval('flaky_tries') = 1 THEN RAISE EXCEPTION 'busy'; END IF; RETURN NEW; END $$ "
                                   "LANGUAGE plpgsql"));
    db::execute(db, QStringLiteral("CREATE TRIGGER flaky BEFORE INSERT ON CAT FOR EACH ROW EXECUTE FUNCTION flaky()"));
    QByteArray crowded = "1 ";
    // Makes 103 subfields, one more than the 102 that end up stored. The one too many brings the
    // "Bad Addition" message.
    for (int i = 0; i < 103; ++i)
        crowded += "$a" + QByteArray::number(i);
    stage(1, stagedRecord({{"200", "10$aFirst"}}));
    stage(2, stagedRecord({{"200", "10$aflaky"}}));
    stage(3, stagedRecord({{"606", crowded}}));
    const qint64 first = nextBrn();
    tools::runStagingPhase2(db, hooks);

    EXPECT_EQ(responder.messageTexts(), (QStringList{QStringLiteral("Bad Addition"), QStringLiteral("Finished SA MARC Import")}));
    EXPECT_EQ(count(QStringLiteral("PUBS")), 3);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT WHERE MARC = '606'")).toInt(), 102);
    EXPECT_EQ(count(QStringLiteral("BRNImportExport")), 0);
    // Three records took three numbers, so the try that was given up left no gap.
    EXPECT_EQ(nextBrn(), first + 3);
}

TEST_P(StagedImport, AKillDuringABlockLeavesEachRowImportedAndGoneOrUntouched)
{
    // Row i holds a 210 field that says how many 606 fields follow it.
    constexpr int kRows = 3000;
    constexpr int kKilledAt = 2500;
    {
        // All rows go in with one commit, which has to come before the child process reads them
        // over its own connection.
        db::Transaction tx(db);
        for (int i = 0; i < kRows; ++i) {
            // Row 7, for example, gets three 606 fields and a 210 that says 3. A record written
            // only in part gives itself away by a count that does not match.
            const int subjects = i % 5 + 1;
            QList<std::pair<QByteArray, QByteArray>> fields{{"210", "  $a" + QByteArray::number(subjects)}};
            for (int k = 0; k < subjects; ++k)
                fields.append({"606", "  $aPlace " + QByteArray::number(k)});
            stage(i + 1, stagedRecord(fields));
        }
        tx.commit();
    }

    // The fast style forks the process at this point, so the child finds the rows already staged.
    // It opens its own connection, as a connection cannot be shared between two processes.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            const db::Database own = fixture.connectAgain();
            int shown = 0;
            tools::StagedHooks killing;
            killing.showText1 = [&shown](const QString&) {
                // SIGKILL cannot be caught, so no destructor or rollback runs in the child. What
                // remains is only what the database had committed.
                if (++shown == kKilledAt)
                    raise(SIGKILL);
            };
            killing.showText2 = [](const QString&) {};
            tools::runStagingPhase2(own, killing);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    const int written = count(QStringLiteral("PUBS"));
    // The kill comes as the number of the 2,500th record is shown, before its transaction has
    // ended, so fewer than 2,500 may be there.
    EXPECT_LT(written, kKilledAt) << "the row under way was kept";
    // Writing a record and deleting its row must be committed together. Each of the 3,000 rows is
    // then counted once, either as a record or as a row still waiting.
    EXPECT_EQ(written + count(QStringLiteral("BRNImportExport")), kRows) << "a row both imported and kept, or neither";
    expectWholeRecords(QStringLiteral("210"));
}

TEST_P(StagedImport, RowsWithTheSameTextAreImportedAndDeletedOneAtATime)
{
    const QByteArray record = stagedRecord({{"200", "10$aTwice"}});
    stage(1, record);
    stage(2, record);
    tools::runStagingPhase2(db, hooks);
    // Had the first import deleted its row by the text, the second would have gone with it. Two
    // records and no rows left show that each was taken once.
    EXPECT_EQ(count(QStringLiteral("PUBS")), 2);
    EXPECT_EQ(count(QStringLiteral("BRNImportExport")), 0);
}

TEST_P(StagedImport, AnUnknownTagAndCodeIsAddedOnceAndUsedByTheNextRecord)
{
    // The doubled and the trailing dollar sign make empty pieces, and the next record writes the
    // code as a capital Z.
    stage(1, stagedRecord({{"001", "A1"}, {"999", "  $zLocal$$zAgain$"}}));
    stage(2, stagedRecord({{"001", "A2"}, {"999", "  $ZThird"}}));
    const qint64 first = nextBrn();
    tools::runStagingPhase2(db, hooks);
    // The code has one row though three values used it, and so has tag 001, which both records
    // have.
    EXPECT_EQ(codeRows(QStringLiteral("999"), QStringLiteral("z")), 1);
    EXPECT_EQ(codeRows(QStringLiteral("001"), QStringLiteral("#")), 1);
    // Empty pieces store nothing; the code keeps the spelling it was added with.
    EXPECT_EQ(catRows(brnAfter(first)), (QStringList{QStringLiteral("001 # 0=A1"), QStringLiteral("999 z 0=Local"),
                                                     QStringLiteral("999 z 1=Again")}));
    EXPECT_EQ(catRows(brnAfter(first + 1)), (QStringList{QStringLiteral("001 # 0=A2"), QStringLiteral("999 z 0=Third")}));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Finished SA MARC Import")});
}

TEST_P(StagedImport, RowsFromBeforeTheNumberingAreNumberedAfterTheOthers)
{
    stage(1, stagedRecord({{"200", "10$aNumbered"}}));
    // This row has no SeqNo. It gets a number after the existing 1, so it is imported second and
    // takes the second BRN.
    db::execute(db, QStringLiteral("INSERT INTO BRNImportExport (MARCString) VALUES (?)"),
                {QString::fromLatin1(stagedRecord({{"200", "10$aOlder"}}))});
    const qint64 first = nextBrn();
    tools::runStagingPhase2(db, hooks);
    EXPECT_EQ(catRows(brnAfter(first + 1)), QStringList{QStringLiteral("200 a 0=Older")});
    EXPECT_EQ(count(QStringLiteral("BRNImportExport")), 0);
}

TEST_P(StagedImport, TheReimportMarksItsRowsAndAnUnreadableRecordLeavesOnlyItsNumber)
{
    QByteArray lowBase = stagedRecord({{"200", "10$aLow"}});
    // A base address of 20 would lie within the 24-byte leader, so the record cannot be read.
    lowBase.replace(5 + 12, 5, "00020");
    stage(1, stagedRecord({{"200", "10$aAgain"}}));
    stage(2, lowBase);
    stage(3, stagedRecord({{"200", "10$aSkipped"}}));
    // Only rows 1 and 2 are marked complete. Row 3 is not taken, although its record is sound.
    db::execute(db, QStringLiteral("UPDATE BRNImportExport SET complete = ? WHERE SeqNo < 3"), {true});
    const qint64 first = nextBrn();
    tools::runCompleteRowsImport(db, hooks);

    EXPECT_EQ(catRows(brnAfter(first)), QStringList{QStringLiteral("200 a 0=Again")});
    EXPECT_EQ(count(QStringLiteral("PUBS")), 1);
    // The unreadable record took a number before it failed, so two are gone for one record.
    EXPECT_EQ(nextBrn(), first + 2);
    // Unlike phase 2, this import keeps its rows. It writes the new BRN into the row it imported
    // and leaves the unreadable one without.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BRN FROM BRNImportExport WHERE SeqNo = 1")).toString(),
              brnAfter(first));
    EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT BRN FROM BRNImportExport WHERE SeqNo = 2")).isNull());
    EXPECT_EQ(count(QStringLiteral("BRNImportExport")), 3);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Finished SA MARC Import")});
}

TEST_P(StagedImport, TheOnePassImportJoinsTheBlocksThatDoNotStartWithALineFeed)
{
    const QByteArray record = stagedRecord({{"200", "10$aOne pass"}});
    QByteArray lowBase = record;
    lowBase.replace(5 + 12, 5, "00020");
    // An entry map of 44 stops the record before it gets a number. A base address of 20 is noticed
    // only after one was taken, so that case uses a number without adding a record.
    const struct {
        const char* name;
        QByteArray record;
        int records;
        int numbers;
    } cases[] = {
        {"entry map 45", record, 1, 1},
        {"entry map 44", QByteArray(record).replace(25, 2, "44"), 0, 0},
        {"base address 20", lowBase, 0, 1},
    };
    for (const auto& c : cases) {
        const QByteArray block1 = c.record.leftJustified(2048, ' ');
        // Begins with a line feed, so the whole block has to be left out of the joined text.
        const QByteArray block2 = QByteArray("\nskipped").leftJustified(2048, '-');
        const QByteArray tail = "  end";
        writeAll(file(QStringLiteral("blocks.txt")), block1 + block2 + tail);
        // The output must replace this file and not add to it or stand beside it.
        writeAll(file(QStringLiteral("importmarc.txt")), "an older file");
        const qint64 first = nextBrn();
        const int records = count(QStringLiteral("PUBS"));
        responder.clear();
        text1.clear();
        tools::runOnePassImport(db, file(QStringLiteral("blocks.txt")), folder.path(), hooks);

        // The joined text is written as one quoted item: the first block with its padding, then
        // the short tail, with nothing of the second block.
        EXPECT_EQ(readAll(db::resolveSystemPath(folder.path(), tools::OnePassFileName)), '"' + block1 + tail + "\"\r\n")
            << c.name;
        EXPECT_EQ(count(QStringLiteral("PUBS")) - records, c.records) << c.name;
        EXPECT_EQ(nextBrn() - first, c.numbers) << c.name;
        // Text1 names the block to come: 2 and 3 after the whole blocks, the skipped one included,
        // and 4 after the tail.
        EXPECT_EQ(text1.mid(0, 3), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")})) << c.name;
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Finished SA MARC Import")}) << c.name;
    }
    // The name filter ignores case, so a second output file that differed only in capitals would
    // be listed too.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("blocks.txt"), QStringLiteral("importmarc.txt")}));
}

TEST_P(StagedImport, TheOnePassImportReadsPastBlock199999ToTheEnd)
{
    const QByteArray record = stagedRecord({{"200", "10$aFar out"}});
    // All blocks but the last begin with a line feed and are skipped, so the record is found only
    // if the reading goes on to the very end.
    GeneratedBlocks blocks(200001, record);
    const qint64 first = nextBrn();
    tools::runOnePassImport(db, blocks, folder.path(), hooks);
    // Text1 names the next block after each: 200,002 after the last whole
    // one, 200,003 after the empty read that ends the file.
    ASSERT_GE(text1.size(), 3);
    EXPECT_EQ(text1.mid(text1.size() - 3),
              (QStringList{QStringLiteral("200002"), QStringLiteral("200003"), brnAfter(first)}));
    EXPECT_EQ(catRows(brnAfter(first)), QStringList{QStringLiteral("200 a 0=Far out")});
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{QStringLiteral("Got There"), QStringLiteral("Finished SA MARC Import")}));
}

TEST_P(StagedImport, TheLineFeedStripWritesEachItemOnALineOfItsOwn)
{
    // The quoted item holds a comma and two line feeds, none of which ends it. The item "plain"
    // has a space behind it.
    writeAll(file(QStringLiteral("items.txt")), "\"first\nsecond\nthird, and more\",plain \r\n\"last\"\r\n");
    tools::runLineFeedStrip(file(QStringLiteral("items.txt")), folder.path(), hooks);
    // Of the two line feeds in the first item the first is dropped and the second kept, which
    // gives "firstsecond" and then the rest on a new line. The quotes and the space after "plain"
    // are gone.
    EXPECT_EQ(readAll(db::resolveSystemPath(folder.path(), tools::LineFeedStripFileName)),
              QByteArray("firstsecond\nthird, and more\r\nplain\r\nlast\r\n"));
    EXPECT_EQ(text1, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Finished")});
}

TEST_P(StagedImport, AMissingStagingTableOrFileIsToldAndChangesNothing)
{
    stage(1, stagedRecord({{"200", "10$aKept"}}));
    // A file that cannot be opened gives a critical message and an empty name a plain one. The
    // staged row is still there, so the table is not emptied before the file is known to be
    // readable.
    tools::runStagingPhase1(db, file(QStringLiteral("missing.txt")), hooks);
    tools::runStagingPhase1(db, QString(), hooks);
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.messages()[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(responder.messages()[1].text, QStringLiteral("No file was chosen"));
    EXPECT_EQ(count(QStringLiteral("BRNImportExport")), 1);

    db::execute(db, QStringLiteral("DROP TABLE BRNImportExport"));
    // Taken after the table is dropped, to show that none of the commands uses up a number before
    // it finds the table missing.
    const qint64 next = nextBrn();
    writeAll(file(QStringLiteral("blocks.txt")), blockFile(numbered(1) + numbered(2) + numbered(3) + numbered(4)));
    const std::function<void()> commands[] = {
        [&] { tools::runStagingPhase1(db, file(QStringLiteral("blocks.txt")), hooks); },
        [&] { tools::runStagingPhase2(db, hooks); },
        [&] { tools::runCompleteRowsImport(db, hooks); },
    };
    for (const auto& command : commands) {
        responder.clear();
        command();
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_EQ(responder.messages()[0].icon, dialogs::Icon::Critical);
        // Case is ignored because PostgreSQL turns unquoted names into lower case, so its message
        // spells the table differently.
        EXPECT_TRUE(responder.messages()[0].text.contains(QStringLiteral("BRNImportExport"), Qt::CaseInsensitive))
            << responder.messages()[0].text.toStdString();
    }
    EXPECT_EQ(nextBrn(), next);
    EXPECT_EQ(count(QStringLiteral("PUBS")), 0);
}

FOLIVAR_BOTH_ENGINES(StagedImport);
