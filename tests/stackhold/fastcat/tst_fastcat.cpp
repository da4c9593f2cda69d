/*
 * Takes the fast-cataloguing session through loading, saving, deleting, copying, creating and
 * finding, and checks the rows, screen fields, boxes and counters left behind. The FastCat cases
 * run once for each database engine on a library that holds record 00000123: a case puts a number
 * or values on the screen struct, calls the session and then queries the tables. session.next() is
 * the save used throughout, and it writes to the loaded record, whatever the key box says. The
 * last test runs one longer script on both engines and compares the results table by table.
 */
#include "fastcat_test.h"

#include "shared/catalogue_upkeep.h"
#include "shared/shelf_mark.h"
#include "shared/text_helpers.h"
#include "platform/db/money.h"
#include "support/refuse_statements.h"

#include <QSqlRecord>

#include <map>

using namespace folivar;
using namespace folivar::fastcat;
using dialogs::Answer;

namespace {

// Starts each case with the single record 00000123, its title both in PUBS and in CAT 200 a. The
// next authority number is 123 too, so a KeyValue of 00000123 in these cases is an authority's
// number and not a reference to the record.
class FastCat : public test::FastCatTest {
protected:
    void SetUp() override
    {
        FastCatTest::SetUp();
        setCounter("NextARN", 123);
        addRecord(QStringLiteral("00000123"), QStringLiteral("Old title"));
    }
    // Reads all columns, so a change in one that no case names still shows. The order passed in
    // has to settle the place of each row, or equal tables could read differently.
    QStringList rowsOf(const char* table, const char* order)
    {
        return lines(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table), QLatin1String(order)));
    }
    // A search for the term in the field finds record 00000123 alone, and
    // picking it hands over its number.
    void expectFoundAlone(const QString& term, qint16 field)
    {
        SCOPED_TRACE(term.toStdString() + " in field " + std::to_string(field));
        // The helper is called in loops on one engine, so the flags and the list of shown results
        // are set afresh for each term; otherwise the size check of 1 below would count the
        // earlier searches too.
        engine.seNewSearch = true;
        engine.seBRN = true;
        windows.resultsShown.clear();
        // The request and the pick are queued beforehand, because the engine asks for both while
        // seSearch runs.
        windows.requests.push_back(test::searchFor(term, field));
        windows.results.push_back(test::pick(QStringLiteral("B00000123")));
        EXPECT_TRUE(engine.seSearch(db));
        ASSERT_EQ(windows.resultsShown.size(), 1u);
        // A result key has a B in front, B00000123, while the key handed over is the bare record
        // number.
        EXPECT_EQ(windows.resultsShown[0].keys, QStringList{QStringLiteral("B00000123")});
        EXPECT_EQ(engine.seKey, QStringLiteral("00000123"));
    }
};

TEST_P(FastCat, LoadsByNumberAccessionOrBarcodeInTheConfiguredOrder)
{
    addRecord(QStringLiteral("00000042"), QStringLiteral("Copy owner"));
    // Makes a typed 123 ambiguous: it is the accession number of a copy of 00000042 and, padded,
    // the number of a record. With gSearchBRNFirst true it loads 00000123, with false 00000042.
    // BC9 is neither kind of number and is found as a barcode.
    addCopy(QStringLiteral("123"), QStringLiteral("00000042"), QStringLiteral("BC9"));
    const struct {
        bool brnFirst;
        const char* typed;
        const char* loaded;
    } cases[] = {
        {true, " 123 ", "00000123"}, {true, "00000123", "00000123"}, {false, "123", "00000042"}, {true, "BC9", "00000042"},
    };
    for (const auto& c : cases) {
        g().gSearchBRNFirst = c.brnFirst;
        enter(QString::fromLatin1(c.typed));
        EXPECT_EQ(session.loadedBRN(), QString::fromLatin1(c.loaded)) << c.typed;
        // The key box is rewritten with the padded number of the record loaded: " 123 " becomes
        // 00000123 and BC9 becomes 00000042.
        EXPECT_EQ(screen.key, QString::fromLatin1(c.loaded)) << c.typed;
        EXPECT_TRUE(screen.bodyShown);
        EXPECT_EQ(screen.caret, FastCatScreen::Caret::IsbnBox);
    }
    // The last case loaded 00000042, so the boxes show its copy. The accession box is locked for a
    // copy that is already stored, and the price, which addCopy leaves out, reads 0.
    EXPECT_EQ(screen.copy[copybox::AccNo], QStringLiteral("123"));
    EXPECT_FALSE(screen.accessionEnabled);
    EXPECT_EQ(screen.copy[copybox::Price], QStringLiteral("0"));
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_P(FastCat, AnUnknownNumberOrACopyWithoutRecordKeepsTheLoadedRecord)
{
    // The copy can be found by its accession number, but it points to a record number without a
    // PUBS row. That gives a different message and icon from a number that matches nothing, as 777
    // does.
    addCopy(QStringLiteral("ORPHAN"), QStringLiteral("00000999"));
    enter(QStringLiteral("123"));
    enter(QStringLiteral("777"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("This BRN/Accession Number does not exist."));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
    enter(QStringLiteral("ORPHAN"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("BRN 00000999 could not be loaded."));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
    // Both failures leave the number and the fields of the earlier record together, so a later
    // save still writes to the right one.
    EXPECT_EQ(session.loadedBRN(), QStringLiteral("00000123"));
    EXPECT_EQ(screen.text[0], QStringLiteral("Old title"));
}

// The window gives its look-up boxes their loaded entries again whenever a
// record is put into the fields, the same record read back included.
TEST_P(FastCat, EveryFillOfTheFieldsIsCountedAndNothingElse)
{
    enter(QStringLiteral("123"));
    EXPECT_EQ(screen.fills, 1);
    // update() reads the same record back into the fields, which counts as a second fill.
    session.update();
    EXPECT_EQ(screen.fills, 2);
    enter(QStringLiteral("777"));
    // Neither the failed load of 777 nor the save fills the fields, so the count stays at 2.
    session.next();
    EXPECT_EQ(screen.fills, 2);
}

TEST_P(FastCat, AFailedReadKeepsThePreviousRecordAndNextWritesItsOwnValues)
{
    addRecord(QStringLiteral("00000200"), QStringLiteral("Other"));
    enter(QStringLiteral("123"));
    screen.text[0] = QStringLiteral("New title");
    // With the MARC table renamed the record 00000200 is still there but reading it fails part of
    // the way. The table gets its name back before the save below, which needs it.
    db::execute(db, QStringLiteral("ALTER TABLE MARC RENAME TO MARC_AWAY"));
    // From here the key box names 00000200 while the fields still hold the edited values of
    // 00000123.
    screen.key = QStringLiteral("200");
    EXPECT_FALSE(session.loadRecord(screen.key));
    db::execute(db, QStringLiteral("ALTER TABLE MARC_AWAY RENAME TO MARC"));
    const QStringList texts = responder.messageTexts();
    // The failing read tells the engine's error first, and the load then adds which record could
    // not be loaded.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("There was an error loading a BRN\r\n")));
    EXPECT_EQ(texts[1], QStringLiteral("BRN 00000200 could not be loaded."));
    EXPECT_EQ(session.loadedBRN(), QStringLiteral("00000123"));
    session.next();
    // The new title goes to 00000123 alone. Had the save taken its number from the key box, it
    // would have overwritten the title of 00000200.
    EXPECT_EQ(lines(QStringLiteral("SELECT BRN, CATValue FROM CAT WHERE MARC = '200' ORDER BY BRN")),
              (QStringList{QStringLiteral("00000123|New title"), QStringLiteral("00000200|Other")}));
}

TEST_P(FastCat, SavesEveryFieldTheHeaderAndANewFirstCopy)
{
    enter(QStringLiteral("123"));
    screen.text[0] = QStringLiteral("The art of cataloguing");
    screen.text[8] = QStringLiteral("0-14-044913-8");
    screen.combo[6] = QStringLiteral("Penguin");
    screen.combo[3] = QStringLiteral("Smith,John");
    screen.readFrom = QStringLiteral(" 7 ");
    // In the order of the copy boxes: accession number, barcode, shelf, price, collection. The
    // values need tidying on the way to STOCK: the barcode loses its blanks, "1 000.5" is read as
    // 1000.5 and "REFERENCE1" is cut to the eight characters "REFERENC".
    screen.copy = {QStringLiteral("A1"), QStringLiteral("  B1 "), QStringLiteral("823 SMI"), QStringLiteral("1 000.5"),
                   QStringLiteral("REFERENCE1")};
    // The second and third save meet the copy and the authorities made by the first. They must
    // neither make them again nor complain that A1 or B1 is already in use.
    for (int save = 0; save < 3; ++save)
        session.next();
    EXPECT_TRUE(responder.asked().isEmpty()) << responder.lastMessage().text.toStdString();
    EXPECT_EQ(lines(QStringLiteral("SELECT MARC, Item, Seg, CATValue, KeyValue FROM CAT WHERE BRN = '00000123' "
                                   "ORDER BY MARC, Seg, Item")),
              (QStringList{QStringLiteral("010|a|0|0-14-044913-8|<null>"),
                           QStringLiteral("200|a|0|The art of cataloguing|<null>"),
                           QStringLiteral("210|c|0|Penguin|00000123"), QStringLiteral("700|a|0|Smith|00000124"),
                           QStringLiteral("700|b|0|John|00000124")}));
    EXPECT_EQ(lines(QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES ORDER BY ARN")),
              (QStringList{QStringLiteral("PUBL|00000123|Penguin"), QStringLiteral("PERS|00000124|Smith, John")}));
    // The publisher took 123 and the author 124, one number each in three saves, which leaves 125
    // as the next.
    EXPECT_EQ(counter("NextARN"), 125);
    EXPECT_EQ(screen.link[6], QStringLiteral("00000123"));
    EXPECT_EQ(screen.link[3], QStringLiteral("00000124"));
    // The author is the last authority made, so its type is the one left in the global.
    EXPECT_EQ(g().gCurrentARNType, QStringLiteral("PERS"));
    const QStringList pubs = lines(QStringLiteral("SELECT ISBD, ISBDPrefix, ReadFrom, Operator FROM PUBS WHERE BRN = '00000123'"))
                                 .value(0).split(QLatin1Char('|'));
    // The leading article is split off the title: "The" goes to ISBDPrefix and ISBD starts at "art
    // of cataloguing", followed by the publisher.
    EXPECT_TRUE(pubs.value(0).startsWith(QStringLiteral("art of cataloguing. - Penguin"))) << pubs.value(0).toStdString();
    // The server keeps the reading ages untrimmed and stamps no operator.
    const bool server = db.engine() == db::Engine::PostgreSQL;
    // The user name "Administrator" is cut to its first five characters, "Admin", where the
    // operator is stamped.
    EXPECT_EQ(pubs.mid(1), (QStringList{QStringLiteral("The"), server ? QStringLiteral(" 7 ") : QStringLiteral("7"),
                                        server ? QStringLiteral("<null>") : QStringLiteral("Admin")}));
    EXPECT_EQ(lines(QStringLiteral("SELECT AccNo, BRN, BarCode, Shelf, Collection, Status FROM STOCK")),
              QStringList{QStringLiteral("A1|00000123|B1|823 SMI|REFERENC|0")});
    EXPECT_DOUBLE_EQ(db::scalar(db, QStringLiteral("SELECT Price FROM STOCK")).toDouble(), 1000.5);
    // Only the date of the fixed clock is stored; its time of 14:07:33 is dropped to midnight.
    EXPECT_EQ(db::readDateTime(db::scalar(db, QStringLiteral("SELECT StockDate FROM STOCK"))),
              QDateTime(QDate(2004, 3, 5), QTime(0, 0)));
    // The box shows the shortened text as stored, so the screen and the row agree after the save.
    EXPECT_EQ(screen.copy[copybox::Collection], QStringLiteral("REFERENC"));
    // Index terms are kept in capitals, so the word is looked for as CATALOGUING.
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM SEARCHINDEX WHERE BRN = '00000123' AND Term = 'CATALOGUING'")), 0);
    EXPECT_EQ(status.texts.first(), QStringLiteral("Loading BRN.."));
    EXPECT_TRUE(status.texts.contains(QStringLiteral("Updating BRN 00000123")));
    EXPECT_TRUE(status.texts.contains(QStringLiteral("00000123: Updating search indices ..")));
    EXPECT_EQ(status.texts.last(), QStringLiteral("Ready"));
    EXPECT_EQ(status.colours.last(), StatusGreen);
}

TEST_P(FastCat, AHeadingIsMatchedWithoutRegardToCaseTakingTheLowestARN)
{
    // Three headings equal "penguin" when case is ignored. The publisher 00000003 wins over
    // 00000007 although it was added later and 00000007 comes first in the table. The subject
    // 00000001 has a lower number still, but it is of another type and does not count for the
    // publisher box.
    addAuthority(QStringLiteral("PUBL"), QStringLiteral("00000007"), {{QStringLiteral("c"), QStringLiteral("PENGUIN")}});
    addAuthority(QStringLiteral("PUBL"), QStringLiteral("00000003"), {{QStringLiteral("c"), QStringLiteral("Penguin")}});
    addAuthority(QStringLiteral("SUBJ"), QStringLiteral("00000001"), {{QStringLiteral("a"), QStringLiteral("penguin")}});
    enter(QStringLiteral("123"));
    screen.combo[6] = QStringLiteral("penguin");
    session.next();
    EXPECT_EQ(lines(QStringLiteral("SELECT KeyValue FROM CAT WHERE MARC = '210'")), QStringList{QStringLiteral("00000003")});
    // An unmoved counter shows that no new authority was made beside the one matched.
    EXPECT_EQ(counter("NextARN"), 123);
}

// An author slot finds the authority whose heading its surname and forename
// make, however the comma was typed.
TEST_P(FastCat, AnAuthorIsMatchedByTheHeadingItsNameWouldBuild)
{
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000050"),
                 {{QStringLiteral("a"), QStringLiteral("Brown")}, {QStringLiteral("b"), QStringLiteral("Emma")}});
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000060"), {{QStringLiteral("a"), QStringLiteral("Plato")}});
    // The typed name is split at the comma and joined again before matching, so the blanks after
    // the comma make no difference: "Brown,Emma" and "Brown,   Emma" both give "Brown, Emma". With
    // nothing before the comma, ",Plato" gives just "Plato".
    const struct {
        const char* typed;
        const char* linked;
    } cases[] = {{"Brown,Emma", "00000050"}, {"Brown, Emma", "00000050"}, {"Brown,   Emma", "00000050"},
                 {"brown,emma", "00000050"}, {",Plato", "00000060"}, {"Plato", "00000060"}};
    for (const auto& c : cases) {
        enter(QStringLiteral("123"));
        screen.combo[3] = QString::fromLatin1(c.typed);
        // Each round loads the record as the previous one left it. The link is emptied so that the
        // save has to find the authority from the text and cannot keep the number it already had.
        screen.link[3].clear();
        session.next();
        // Surname and forename are two rows of the same field, so DISTINCT also checks that both
        // carry the same number.
        EXPECT_EQ(lines(QStringLiteral("SELECT DISTINCT KeyValue FROM CAT WHERE BRN = '00000123' AND MARC = '700'")),
                  QStringList{QString::fromLatin1(c.linked)})
            << c.typed;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AUTHORITIES WHERE ARNType = 'PERS'")), 2);
    EXPECT_EQ(counter("NextARN"), 123);
}

TEST_P(FastCat, BarcodeAndAccessionNumbersOfOtherCopies)
{
    addRecord(QStringLiteral("00000042"), QStringLiteral("Other"));
    // One copy has a barcode and the other has Null, so that an empty barcode box can be seen not
    // to clash with a copy that has none.
    addCopy(QStringLiteral("X1"), QStringLiteral("00000042"), QStringLiteral("SHARED"));
    addCopy(QStringLiteral("X2"), QStringLiteral("00000042"), QString());
    const struct {
        const char* accNo;
        const char* barcode;
        const char* message;  // "" for none
        // A clash of barcodes still saves the copy, with its barcode left empty, whereas a clash
        // of accession numbers saves no copy at all.
        const char* stored;   // the copy A1 afterwards, "" for none
    } cases[] = {
        {"A1", "", "", "A1||00000123"},
        {"A1", "SHARED", "This barcode has already been used by BRN:00000042", "A1||00000123"},
        {"A1", "OWN", "", "A1|OWN|00000123"},
        {"X1", "NEW", "This accession number has already been used by BRN:00000042", ""},
    };
    enter(QStringLiteral("00000123"));
    for (const auto& c : cases) {
        // Takes away the copy of the previous round. With the accession box empty the save writes
        // no copy; then the row is deleted and the record loaded again, so that each round starts
        // with a copy that is not stored yet.
        screen.copy[copybox::AccNo].clear();
        session.next();
        db::execute(db, QStringLiteral("DELETE FROM STOCK WHERE BRN = '00000123'"));
        enter(QStringLiteral("00000123"));
        // Only the boxes of the save under test are to be compared, so what the preparation told
        // is dropped here.
        responder.clear();
        screen.copy[copybox::AccNo] = QString::fromLatin1(c.accNo);
        screen.copy[copybox::BarCode] = QString::fromLatin1(c.barcode);
        session.next();
        EXPECT_EQ(responder.messageTexts().join(QLatin1Char(';')), QString::fromLatin1(c.message)) << c.barcode;
        EXPECT_EQ(lines(QStringLiteral("SELECT AccNo, BarCode, BRN FROM STOCK WHERE BRN = '00000123'")).join(QLatin1Char(';')),
                  QString::fromLatin1(c.stored))
            << c.barcode;
    }
    // In the last round X1 must stay with 00000042 and keep its barcode, since the refused save
    // may not take over another record's copy.
    EXPECT_EQ(lines(QStringLiteral("SELECT AccNo, BarCode FROM STOCK WHERE BRN = '00000042' ORDER BY AccNo")),
              (QStringList{QStringLiteral("X1|SHARED"), QStringLiteral("X2|<null>")}));
}

TEST_P(FastCat, NoLockIsHeldWhileTheBarcodeMessageWaits)
{
    // Answers a box by first writing to the library through a second connection, as another
    // workstation could do while the box is open. A lock still held by the save at that moment
    // would keep the update from succeeding.
    struct WriteWhileAsked final : dialogs::Responder {
        db::Database other;
        // The member initialiser runs before the constructor body, so it gets the responder in
        // force until then, which the destructor puts back.
        dialogs::Responder* previous = dialogs::responder();
        QStringList texts;
        bool wrote = false;
        WriteWhileAsked() { dialogs::setResponder(this); }
        ~WriteWhileAsked() override { dialogs::setResponder(previous); }
        dialogs::Answer message(const dialogs::Message& box) override
        {
            texts << box.text;
            wrote = db::tryExecute(other, QStringLiteral("UPDATE GLOBAL SET NextAccNo = 77")) == db::ErrorClass::None;
            return dialogs::Answer::Ok;
        }
        std::optional<QString> input(const dialogs::Input&) override { return std::nullopt; }
        QString file(const dialogs::FileChoice&) override { return {}; }
    } asked;
    // The write has to come from a connection of its own, because a connection is not stopped by
    // its own locks.
    asked.other = fixture.connectAgain();
    addCopy(QStringLiteral("X1"), QStringLiteral("00000042"), QStringLiteral("SHARED"));
    enter(QStringLiteral("123"));
    screen.copy[copybox::AccNo] = QStringLiteral("A1");
    screen.copy[copybox::BarCode] = QStringLiteral("SHARED");
    session.next();
    EXPECT_EQ(asked.texts, QStringList{QStringLiteral("This barcode has already been used by BRN:00000042")});
    // The record 00000042 needs no PUBS row here, as the message takes the number from the copy
    // that has the barcode.
    EXPECT_TRUE(asked.wrote);
}

TEST_P(FastCat, AFailureAtTheIndexLeavesNoRowOfTheSave)
{
    enter(QStringLiteral("123"));
    // Taken after the load and before the edits, as the state to which a failed save must return.
    const QStringList before = rowsOf("CAT", "MARC, Seg, Item");
    screen.text[0] = QStringLiteral("Changed title");
    screen.combo[6] = QStringLiteral("New publisher");
    screen.copy[copybox::AccNo] = QStringLiteral("A1");
    // Refusing inserts into SEARCHINDEX makes the save fail at the index, a step that needs the
    // record's new values. The title, the new publisher and the new copy must all go back with it.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"));
    session.next();
    // The refusal is lifted before the checks, so it does not outlast the one save it is meant
    // for.
    test::allowStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"));
    const dialogs::Message told = responder.lastMessage();
    EXPECT_EQ(told.icon, dialogs::Icon::Critical);
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("There was an error saving BRN 00000123\r\n"))) << told.text.toStdString();
    EXPECT_EQ(rowsOf("CAT", "MARC, Seg, Item"), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AUTHORITIES")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STOCK")), 0);
    // The counter goes back as well, so the number meant for the publisher is free for the next
    // attempt.
    EXPECT_EQ(counter("NextARN"), 123);
    // The typed values stay on the screen so that the save can be tried again, but the link stays
    // empty: the authority it would name was not kept.
    EXPECT_EQ(screen.text[0], QStringLiteral("Changed title"));
    EXPECT_EQ(screen.link[6], QString());
}

TEST_P(FastCat, ViewingAndSavingAgainChangesNothing)
{
    addRecord(QStringLiteral("00000042"), QStringLiteral("Shared copy"));
    // The authority has dates in subfield f that the record's own rows lack. Saving must neither
    // copy them into the record nor take "Smith, John" for an author not yet known.
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000010"),
                 {{QStringLiteral("a"), QStringLiteral("Smith")}, {QStringLiteral("b"), QStringLiteral("John")},
                  {QStringLiteral("f"), QStringLiteral("1900-1980")}});
    addAuthority(QStringLiteral("SUBJ"), QStringLiteral("00000011"), {{QStringLiteral("a"), QStringLiteral("Birds")}});
    addCat(QStringLiteral("00000123"), QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Smith"),
           QStringLiteral("00000010"));
    addCat(QStringLiteral("00000123"), QStringLiteral("700"), QStringLiteral("b"), QStringLiteral("0"), QStringLiteral("John"),
           QStringLiteral("00000010"));
    // The window has no box for this subfield, so it survives only if the save leaves rows alone
    // that it does not show.
    addCat(QStringLiteral("00000123"), QStringLiteral("700"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("070"));
    addCat(QStringLiteral("00000123"), QStringLiteral("600"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Birds"),
           QStringLiteral("00000011"));
    // Both copies already have the same barcode. It must not be refused, nor blanked, when the box
    // has not been changed.
    addCopy(QStringLiteral("A1"), QStringLiteral("00000123"), QStringLiteral("SAME"));
    addCopy(QStringLiteral("A2"), QStringLiteral("00000042"), QStringLiteral("SAME"));
    // The shelf sort key is stored as the shelf mark gives it, so a save that works it out again
    // comes to the same value.
    db::execute(db, QStringLiteral("UPDATE STOCK SET Price = 12.5, Shelf = '598 BIR', Collection = 'ADULT', ShelfSort = ?"),
                {ShelfSortKey(QStringLiteral("598 BIR"))});
    // The helpers insert no index and no derived texts. They are built here, before the first
    // reading, or the save would add them and seem to have changed the record.
    for (const char* brn : {"00000123", "00000042"})
        RefreshRecordDerivedData(db, QString::fromLatin1(brn));
    const char* tables[][2] = {{"CAT", "BRN, MARC, Seg, Item"},       {"AUTHORITIES", "ARNType, ARN"},
                               {"AUTHORITYMARC", "ARNType, ARN, Item"}, {"SEARCHINDEX", "BRN, MARC, Term"},
                               {"STOCK", "AccNo"},                     {"GLOBAL", "NextARN"}};
    std::vector<QStringList> before;
    for (const auto& t : tables)
        before.push_back(rowsOf(t[0], t[1]));
    // The columns of PUBS are named one by one because a save may stamp others, such as the
    // operator, even when nothing was edited.
    const QStringList pubsBefore = lines(QStringLiteral("SELECT BRN, PubType, ISBD, ISBDPrefix, ReadFrom, ReadTo FROM PUBS ORDER BY BRN"));
    for (const char* brn : {"00000042", "00000123"}) {
        enter(QString::fromLatin1(brn));
        session.next();
    }
    // Record 00000123 was saved last, so its values are on the screen. The author reads without
    // the dates of the authority.
    EXPECT_EQ(screen.combo[3], QStringLiteral("Smith, John"));
    EXPECT_EQ(screen.combo[0], QStringLiteral("Birds"));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(rowsOf(tables[i][0], tables[i][1]), before[i]) << tables[i][0];
    EXPECT_EQ(lines(QStringLiteral("SELECT BRN, PubType, ISBD, ISBDPrefix, ReadFrom, ReadTo FROM PUBS ORDER BY BRN")), pubsBefore);
    EXPECT_TRUE(responder.asked().isEmpty()) << responder.lastMessage().text.toStdString();
}

// A price beyond the largest amount is told and leaves the stored price;
// the copy's other boxes are saved.
TEST_P(FastCat, APriceTooLargeIsToldAndTheStoredPriceStays)
{
    addCopy(QStringLiteral("A1"), QStringLiteral("00000123"), QStringLiteral("B1"));
    db::execute(db, QStringLiteral("UPDATE STOCK SET Price = 12.5"));
    enter(QStringLiteral("123"));
    screen.copy[copybox::Shelf] = QStringLiteral("598 BIR");
    // Typed together with a new shelf mark, so that the case can tell a refused price from a
    // refused copy.
    screen.copy[copybox::Price] = QStringLiteral("123456789012345");
    session.next();
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("The amount 123456789012345 is too large.")});
    // The amount is compared as Money, whose text has four decimals: 12.5 reads as 12.5000 on
    // either engine.
    EXPECT_EQ(Money::fromVariant(db::scalar(db, QStringLiteral("SELECT Price FROM STOCK"))).toString(),
              QStringLiteral("12.5000"));
    EXPECT_EQ(lines(QStringLiteral("SELECT Shelf FROM STOCK")), QStringList{QStringLiteral("598 BIR")});
}

TEST_P(FastCat, LookUpListsHeadingsInOrderWithTheirSubfields)
{
    // Smithson is added before Smith, John, so the order expected below does not follow from the
    // order of the inserts.
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000002"), {{QStringLiteral("a"), QStringLiteral("Smithson")},
                                                                      {QStringLiteral("b"), QStringLiteral("Ann")}});
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000001"), {{QStringLiteral("a"), QStringLiteral("Smith")},
                                                                      {QStringLiteral("b"), QStringLiteral("John")}});
    addAuthority(QStringLiteral("SUBJ"), QStringLiteral("00000001"), {{QStringLiteral("a"), QStringLiteral("Smiths")}});
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000003"), {{QStringLiteral("a"), QStringLiteral("O'Brien")},
                                                                      {QStringLiteral("b"), QStringLiteral("Pat")}});
    addAuthority(QStringLiteral("PUBL"), QStringLiteral("00000004"), {{QStringLiteral("c"), QStringLiteral("50% off")}});
    addAuthority(QStringLiteral("PUBL"), QStringLiteral("00000005"), {{QStringLiteral("c"), QStringLiteral("500 years")}});
    // Gives each entry as heading=number, so one comparison covers the text, the link and the
    // order.
    const auto texts = [&](int box, const char* typed) {
        QStringList out;
        for (const LookupEntry& e : session.lookUp(box, QString::fromLatin1(typed)))
            out << e.text + QLatin1Char('=') + e.arn;
        return out;
    };
    // Boxes 3, 4 and 5 search the personal names, 6 the publishers and 0 the subjects, which is
    // why "smi" here does not bring up the subject "Smiths".
    EXPECT_EQ(texts(3, "smi"), (QStringList{QStringLiteral("Smith, John=00000001"), QStringLiteral("Smithson, Ann=00000002")}));
    // The apostrophe belongs to the name and must get through the query as text.
    EXPECT_EQ(texts(4, "O'B*"), QStringList{QStringLiteral("O'Brien, Pat=00000003")});
    // What is typed matches from the start of a heading, and * stands for any run of characters,
    // so "*son" reaches "Smithson, Ann".
    EXPECT_EQ(texts(5, "*son"), QStringList{QStringLiteral("Smithson, Ann=00000002")});
    // A percent sign is an ordinary character here. If it worked as the wildcard of SQL, "50%"
    // would find "500 years" as well.
    EXPECT_EQ(texts(6, "50%"), QStringList{QStringLiteral("50% off=00000004")});
    // The ? stands for exactly one character. "500 years" fits "5?0", but "50% off" does not, as
    // its third character is not 0.
    EXPECT_EQ(texts(6, "5?0"), QStringList{QStringLiteral("500 years=00000005")});
    EXPECT_EQ(texts(0, "SMITH"), QStringList{QStringLiteral("Smiths=00000001")});
    EXPECT_TRUE(texts(7, "smi").isEmpty());
}

TEST_P(FastCat, TheLookUpIndexExists)
{
    // PostgreSQL folds an unquoted name to lower case, so the name is compared in lower case
    // there, while SQLite keeps it as written.
    const QString sql = db.engine() == db::Engine::PostgreSQL
                            ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE lower(indexname) = 'authorities_lookup'")
                            : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'AUTHORITIES_Lookup'");
    EXPECT_EQ(count(sql), 1);
}

TEST_P(FastCat, DeleteAsksTwiceAndRemovesOnlyAnExistingRecordWithoutStock)
{
    db::execute(db, QStringLiteral("INSERT INTO RESERVATIONS (BRN, MemberNo) VALUES ('00000123', 'M1')"));
    // The loan is already returned and its copy is gone, so it does not stand in the way and is
    // removed with the record.
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateReturned) VALUES ('M1', 'GONE', '00000123', ?, ?)"),
                {QDateTime(QDate(2004, 1, 2), QTime(10, 0)), QDateTime(QDate(2004, 1, 9), QTime(10, 0))});
    enter(QStringLiteral("123"));
    // The save builds the search index, without which the check below that SEARCHINDEX is empty
    // would prove nothing.
    session.next();
    screen.key = QStringLiteral("00000999");
    session.deleteRecord();
    // For a number without a record nothing is asked; the message is the only box.
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("This BRN/Accession Number does not exist.")});
    addCopy(QStringLiteral("A1"), QStringLiteral("00000123"));
    screen.key = QStringLiteral("00000123");
    // Only the first question is answered. The stock check comes after it and ends the deletion
    // before the second question.
    responder.answer(Answer::Ok);
    session.deleteRecord();
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Stock still exists for this BRN"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000123'")), 1);
    db::execute(db, QStringLiteral("DELETE FROM STOCK"));
    responder.clear();
    // One answer for each box in turn: the question that names the record, the notice that no
    // stock was found, the second question and the closing message.
    responder.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    session.deleteRecord();
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{QStringLiteral("Are you sure you wish to delete this BRN?\r\n00000123: Old title"),
                           QStringLiteral("No Stock has been found"), QStringLiteral("Are you sure?"),
                           QStringLiteral("BRN 00000123 has been deleted")}));
    for (const char* table : {"PUBS", "CAT", "SEARCHINDEX", "ISSUES"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE BRN = '00000123'").arg(QLatin1String(table))), 0) << table;
    // Reservations are not removed with the record: the row made above is still there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RESERVATIONS")), 1);
    EXPECT_EQ(session.loadedBRN(), QString());
    addRecord(QStringLiteral("00000200"), QStringLiteral("Next one"));
    // Loading another record after the deletion must not write the old fields back, or CAT would
    // hold rows of a record that no longer exists.
    enter(QStringLiteral("200"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = '00000123'")), 0);
}

// The key box names the record as Enter reads it; the question names it, and
// Enter on either question keeps it.
TEST_P(FastCat, DeleteActsOnTheRecordTheKeyBoxNamesAndAsksWithCancelAsDefault)
{
    addRecord(QStringLiteral("00100308"), QStringLiteral("Wildlife of the Kalahari"));
    enter(QStringLiteral("123"));
    // The cases run on the same record, so the one that deletes it has to come last. In the second
    // case the two answers go to the first question and to the stock notice, which leaves the
    // second question to its default button.
    const struct {
        const char* name;
        std::vector<Answer> answers;  // none left: the default button
        QStringList told;
        bool deleted;
    } cases[] = {
        {"Enter on the first question", {}, {QStringLiteral("Are you sure you wish to delete this BRN?\r\n00100308: Wildlife of the Kalahari")}, false},
        {"Enter on the second question", {Answer::Ok, Answer::Ok},
         {QStringLiteral("Are you sure you wish to delete this BRN?\r\n00100308: Wildlife of the Kalahari"),
          QStringLiteral("No Stock has been found"), QStringLiteral("Are you sure?")}, false},
        {"both answered OK", {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok},
         {QStringLiteral("Are you sure you wish to delete this BRN?\r\n00100308: Wildlife of the Kalahari"),
          QStringLiteral("No Stock has been found"), QStringLiteral("Are you sure?"),
          QStringLiteral("BRN 00100308 has been deleted")}, true},
    };
    for (const auto& c : cases) {
        responder.clear();
        for (const Answer a : c.answers)
            responder.answer(a);
        // The number is typed without its leading zeros and differs from the loaded 00000123, so a
        // deletion that went by the loaded record would be seen at once.
        screen.key = QStringLiteral("100308");
        session.deleteRecord();
        EXPECT_EQ(responder.messageTexts(), c.told) << c.name;
        // Notices have a single button, so only the boxes that offer a Cancel are checked for
        // their default.
        for (const dialogs::Message& box : responder.messages())
            if (box.buttons == dialogs::Buttons::OkCancel)
                EXPECT_EQ(box.defaultButton, Answer::Cancel) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00100308'")), c.deleted ? 0 : 1) << c.name;
        // The record on screen is neither deleted nor forgotten.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000123'")), 1) << c.name;
        EXPECT_EQ(session.loadedBRN(), QStringLiteral("00000123")) << c.name;
    }
}

TEST_P(FastCat, AFailedDeleteDeletesNothing)
{
    // The deletion is made to fail at the PUBS row. Whatever was removed from the other tables by
    // then must come back, so the CAT row is counted at the end.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("PUBS"));
    // The record is named in the key box without being loaded, which is enough for a deletion.
    screen.key = QStringLiteral("00000123");
    responder.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    session.deleteRecord();
    test::allowStatements(db, test::Statement::Delete, QStringLiteral("PUBS"));
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error deleting BRN 00000123\r\n")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = '00000123'")), 1);
}

TEST_P(FastCat, CopyShowsTheCopyAndLeavesTheSourceCancelledCopyCreatesNothing)
{
    setCounter("nextbrn", 500);
    enter(QStringLiteral("123"));
    const QStringList source = lines(QStringLiteral("SELECT * FROM CAT WHERE BRN = '00000123' ORDER BY MARC"));
    // With no step queued the dialog is cancelled. The number 500 had already been taken for it
    // and is not given back, so the counter stands at 501 and the next copy gets 00000501.
    session.copy();
    EXPECT_EQ(counter("nextbrn"), 501);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS")), 1);
    // An empty step accepts the dialog with the source and the number already filled in.
    dialogs.copies.push_back(test::ScriptedRecordDialogs::Copy{});
    session.copy();
    EXPECT_EQ(session.loadedBRN(), QStringLiteral("00000501"));
    EXPECT_EQ(screen.key, QStringLiteral("00000501"));
    EXPECT_EQ(screen.text[0], QStringLiteral("Old title"));
    EXPECT_EQ(lines(QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00000501'")), QStringList{QStringLiteral("Old title ")});
    // The copy can be searched for at once, although it has not been saved from the screen.
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM SEARCHINDEX WHERE BRN = '00000501'")), 0);
    EXPECT_EQ(lines(QStringLiteral("SELECT * FROM CAT WHERE BRN = '00000123' ORDER BY MARC")), source);
}

// The dialog's source changed to another record, or to a number without
// one: the record loaded before is never saved from the copy's fields.
TEST_P(FastCat, CopyFromAnotherSourceLeavesTheLoadedRecordAsItWas)
{
    addRecord(QStringLiteral("00000042"), QStringLiteral("Other title"));
    // Limited to the two existing records, so the rows of a copy made in between do not disturb
    // the comparison.
    const QString cat = QStringLiteral("SELECT BRN, MARC, Item, Seg, CATValue FROM CAT WHERE BRN IN ('00000042', '00000123') "
                                       "ORDER BY BRN, MARC");
    const QStringList before = lines(cat);
    const struct {
        const char* source;
        const char* loaded;  // the record loaded afterwards
        const char* title;   // its title shown
        int copyRows;        // the CAT rows of the number taken for the copy
    } cases[] = {
        {"00000042", "00000501", "Other title", 1},
        {"00000099", "00000123", "Old title", 0},
    };
    setCounter("nextbrn", 501);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        enter(QStringLiteral("123"));
        // Read before copy() runs, because that takes the number and moves the counter on: 501 in
        // the first round, 502 in the second.
        const QString number = PadNumber(QString::number(counter("nextbrn")));
        responder.clear();
        // The empty target keeps the proposed number, so the source alone is changed in the
        // dialog.
        dialogs.copies.push_back(test::ScriptedRecordDialogs::Copy{QString::fromLatin1(c.source), QString()});
        session.copy();
        EXPECT_TRUE(responder.asked().isEmpty()) << responder.lastMessage().text.toStdString();
        EXPECT_EQ(session.loadedBRN(), QString::fromLatin1(c.loaded));
        EXPECT_EQ(screen.text[0], QString::fromLatin1(c.title));
        // A source that does not exist leaves no rows under the number taken for it, and 00000123
        // stays loaded.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = ?"), {number}), c.copyRows);
        // Saves whatever is loaded now. If the session still held the number of the earlier record
        // beside the copy's fields, this is where they would be written over it.
        session.next();
        EXPECT_EQ(lines(cat), before);
    }
}

TEST_P(FastCat, NewShowsTheNewRecordAndStockHandsOverTheKey)
{
    enter(QStringLiteral("123"));
    setCounter("nextbrn", 700);
    // Cancelled, as no step is queued: 700 is used up and the loaded record stays. The dialog
    // accepted below therefore gets 701.
    session.newRecord();
    EXPECT_EQ(session.loadedBRN(), QStringLiteral("00000123"));
    dialogs.newRecords.push_back(test::ScriptedRecordDialogs::NewRecord{});
    session.newRecord();
    EXPECT_EQ(session.loadedBRN(), QStringLiteral("00000701"));
    EXPECT_TRUE(screen.bodyShown);
    // Record 00000701 is still loaded, so the hand-off can only have its number from the key box.
    screen.key = QStringLiteral("00000123");
    session.stock();
    EXPECT_EQ(stockOpenedFor, QStringList{QStringLiteral("00000123")});
    session.close();
    // Closing empties the global record number, which stock() had set for the hand-off.
    EXPECT_EQ(g().gCurrentBRN, QString());
}

TEST_P(FastCat, FindAfterAnAuthoritySearchAsksForANewRequestAndFindsASavedRecord)
{
    // The record's index comes from a save here.
    enter(QStringLiteral("123"));
    session.next();
    // Puts the engine in the state an authority search leaves behind, with no new search due.
    // find() must not go on from that but show the request window, which is counted once below.
    engine.seField = 12;
    engine.seNewSearch = false;
    windows.requests.push_back(test::searchFor(QStringLiteral("title"), 1));
    windows.results.push_back(test::pick(QStringLiteral("B00000123")));
    session.find();
    EXPECT_EQ(windows.requestsShown, 1);
    EXPECT_EQ(session.loadedBRN(), QStringLiteral("00000123"));
    EXPECT_TRUE(screen.bodyShown);
    EXPECT_EQ(screen.caret, FastCatScreen::Caret::IsbnBox);
}

TEST_P(FastCat, ARecordSavedHereIsFoundByATitleWordAndByItsAuthor)
{
    enter(QStringLiteral("123"));
    screen.text[0] = QStringLiteral("Pelicans of the northern coast");
    // No such author exists yet, so the save makes the authority and both parts of the name have
    // to reach the index.
    screen.combo[3] = QStringLiteral("Quennell,Margery");
    session.next();
    ASSERT_TRUE(responder.asked().isEmpty()) << responder.lastMessage().text.toStdString();
    const struct {
        const char* term;
        qint16 field;
    } cases[] = {{"pelicans", 1}, {"PELICANS", 0}, {"quennell", 0}, {"margery", 0}};
    for (const auto& c : cases)
        expectFoundAlone(QString::fromUtf8(c.term), c.field);
}

// Accents typed apart from their letters are saved composed, in the record
// and in the authority made for the author, and found as typed either way.
TEST_P(FastCat, TextTypedDecomposedIsSavedComposedAndFoundEitherWay)
{
    enter(QStringLiteral("123"));
    // Each accented letter is typed as two characters, an e followed by the combining U+0301, and
    // has to be stored as the single character U+00E9.
    screen.text[0] = QStringLiteral("Le re\u0301sume\u0301");
    screen.combo[3] = QStringLiteral("Mu\u0308ller,Jo\u0308rg");
    session.next();
    ASSERT_TRUE(responder.asked().isEmpty()) << responder.lastMessage().text.toStdString();
    const QStringList values = lines(QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = '00000123' AND CATValue IS NOT NULL "
                                                    "ORDER BY CATValue"));
    EXPECT_TRUE(values.contains(QStringLiteral("Le r\u00E9sum\u00E9"))) << values.join(u'|').toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("M\u00FCller"))) << values.join(u'|').toStdString();
    // The authority's subfields are made from the same typed text and are checked apart, since
    // they go to a table of their own.
    EXPECT_EQ(lines(QStringLiteral("SELECT ARNValue FROM AUTHORITYMARC WHERE ARNValue LIKE 'M%' OR ARNValue LIKE 'J%' "
                                   "ORDER BY ARNValue")),
              (QStringList{QStringLiteral("J\u00F6rg"), QStringLiteral("M\u00FCller")}));
    // The terms cover both spellings and both cases, so a term must be composed and its case
    // levelled before it is compared with the index.
    const struct {
        const char* term;
        qint16 field;
    } cases[] = {{"r\u00E9sum\u00E9", 1}, {"RE\u0301SUME\u0301", 0}, {"m\u00FCller", 0}, {"MU\u0308LLER", 0}};
    for (const auto& c : cases)
        expectFoundAlone(QString::fromUtf8(c.term), c.field);
}

// Runs the cases above on each engine. The comparison below is a plain TEST because it needs both
// engines within one test.
FOLIVAR_BOTH_ENGINES(FastCat);

// ---- the same edits in either mode

// The rows the same scripted edits leave in one engine's library, table by
// table; CatLastUpdate, Operator and ReadFrom are read apart, as the modes
// keep them apart.
std::map<QString, QStringList> rowsAfterTheScript(db::Engine kind)
{
    // Sets up by hand what the fixture classes do for a case, because the two runs happen one
    // after the other in the same test and each needs its own library.
    test::TestDatabase fixture(kind);
    const db::Database& db = fixture.db();
    g().gDB = db;
    g().gUserName = QStringLiteral("Administrator");
    g().gSearchBRNFirst = true;
    dialogs::ScriptedResponder responder;
    FixedClock fixedClock{QDateTime(QDate(2004, 3, 5), QTime(14, 7, 33))};
    setClock(&fixedClock);
    test::StatusRecorder status;
    setStatusDisplay(&status);
    test::ScriptedSearchWindows windows;
    cSearchEngine engine{windows};
    test::ScriptedRecordDialogs dialogs;
    // The script never opens the stock window, so the hand-off does nothing.
    FastCatSession session{engine, dialogs, [] {}};
    session.open();
    FastCatScreen& screen = session.screen();

    // Plain SQL without values to bind, so both engines start from literally the same rows. The
    // author has dates in the authority that the record lacks, and the barcode SHARED belongs to a
    // copy of the second record.
    const QString seed[] = {
        QStringLiteral("UPDATE GLOBAL SET NextARN = 123"),
        QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000123', '01', 'Old title')"),
        QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000124', '01', 'Other')"),
        QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES ('00000123', '200', 'a', '0', '0', 'Old title')"),
        QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                       "VALUES ('00000123', '700', 'a', '0', '0', 'Smith', '00000010')"),
        QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                       "VALUES ('00000123', '700', 'b', '0', '0', 'John', '00000010')"),
        QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES ('00000123', '700', '4', '0', '0', '070')"),
        QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000010', 'Smith, John, 1900-1980')"),
        QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES ('PERS', '00000010', 'a', '0', 'Smith')"),
        QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES ('PERS', '00000010', 'b', '0', 'John')"),
        QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                       "VALUES ('PERS', '00000010', 'f', '0', '1900-1980')"),
        QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PUBL', '00000011', 'Penguin')"),
        QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES ('PUBL', '00000011', 'c', '0', 'Penguin')"),
        QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status) VALUES ('X1', '00000124', 'SHARED', '0')"),
    };
    for (const QString& sql : seed)
        db::execute(db, sql);

    const auto enter = [&](const char* typed) {
        screen.key = QString::fromLatin1(typed);
        session.enter();
    };
    // Every field of the first record filled: a publisher matched without
    // regard to case, a new series, subjects and authors, the loaded author kept.
    enter("123");
    const char* texts[][2] = {{"8", "0-14-044913-8"}, {"0", "The art of cataloguing"}, {"1", "a handbook"},
                              {"2", "by Ann O'Brien"}, {"3", "with 100% more"}, {"4", "2nd ed."}, {"5", "London"},
                              {"7", "1999"}, {"9", "xii, 340 p."}, {"10", "1 CD"}, {"12", "12"},
                              {"13", "Includes index"}, {"20", "025.3"}};
    // Each pair is the number of a text box and what goes into it. The apostrophe and the percent
    // sign in the texts must be stored as ordinary characters on both engines.
    for (const auto& t : texts)
        screen.text[size_t(QByteArray(t[0]).toInt())] = QString::fromUtf8(t[1]);
    // The subjects "birds" and "Birds" differ only in case. The fourth entry is the box's own
    // content, which keeps the loaded author as it is.
    screen.combo = {QStringLiteral("Cataloguing"), QStringLiteral("birds"), QStringLiteral("Birds"),
                    screen.combo[3], QStringLiteral("O'Brien,Ann"), QStringLiteral("Quennell,Margery"),
                    QStringLiteral("penguin"), QStringLiteral("Library science series")};
    screen.readFrom = QStringLiteral(" 7 ");
    screen.readTo = QStringLiteral("12");
    screen.copy = {QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("025.3 OBR"), QStringLiteral("1 000.5"),
                   QStringLiteral("REFERENCE1")};
    session.next();
    // The second record links the first's new author, its copy given a
    // barcode another copy has.
    enter("124");
    screen.text[0] = QStringLiteral("Second title");
    // Typed in another case and with a blank after the comma, unlike "O'Brien,Ann" above, so the
    // match must work the same way on both engines.
    screen.combo[3] = QStringLiteral("o'brien, ann");
    // The barcode is held by X1, a copy of this same record; the clash is told all the same.
    screen.copy = {QStringLiteral("A2"), QStringLiteral("SHARED"), QStringLiteral("500"), QStringLiteral("3"), QString()};
    session.next();
    // Back to the first: one author emptied, the subject renamed.
    enter("123");
    // An emptied box takes the author out of the record.
    screen.combo[5].clear();
    screen.combo[0] = QStringLiteral("Cataloging");
    session.next();

    std::map<QString, QStringList> rows;
    const auto read = [&](const QString& name, const QString& sql) {
        QStringList lines;
        for (const QSqlRecord& row : db::rows(db, sql)) {
            QStringList cells;
            // Null and an empty text are kept apart, so an engine that stored one where the other
            // stored the other would be noticed.
            for (int i = 0; i < row.count(); ++i)
                cells << (row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
            lines << cells.join(QLatin1Char('|'));
        }
        // Sorted here and not by ORDER BY, because the engines may order the same texts
        // differently.
        lines.sort();
        rows[name] = lines;
    };
    read(QStringLiteral("PUBS"), QStringLiteral("SELECT BRN, PubType, ISBD, ISBDPrefix, ReadTo, MasterBRN, HyperLink FROM PUBS"));
    read(QStringLiteral("PUBS kept apart"), QStringLiteral("SELECT BRN, ReadFrom, Operator FROM PUBS"));
    read(QStringLiteral("CAT"), QStringLiteral("SELECT BRN, MARC, Item, Seg, ItemLevel, Indicators, CATValue, KeyValue FROM CAT"));
    read(QStringLiteral("AUTHORITIES"), QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES"));
    read(QStringLiteral("AUTHORITYMARC"), QStringLiteral("SELECT ARNType, ARN, Item, ItemLevel, ARNValue FROM AUTHORITYMARC"));
    read(QStringLiteral("SEARCHINDEX"), QStringLiteral("SELECT BRN, MARC, Term FROM SEARCHINDEX"));
    read(QStringLiteral("STOCK"), QStringLiteral("SELECT AccNo, BRN, BarCode, Shelf, ShelfSort, Collection, Status FROM STOCK"));
    read(QStringLiteral("GLOBAL"), QStringLiteral("SELECT NextARN, NextAccNo, nextbrn FROM GLOBAL"));
    QStringList extra;
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT AccNo, Price, StockDate FROM STOCK ORDER BY AccNo")))
        extra << row.value(0).toString() + QLatin1Char('|') + Money::fromVariant(row.value(1)).toString() + QLatin1Char('|')
                     + db::readDateTime(row.value(2)).toString(Qt::ISODate);
    rows[QStringLiteral("STOCK prices and dates")] = extra;
    rows[QStringLiteral("boxes")] = responder.messageTexts();
    // Counts the stamped records and leaves the times out; two records were saved, so the count is
    // 2 or 0.
    rows[QStringLiteral("stamped")] = QStringList{QString::number(
        db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS WHERE CatLastUpdate IS NOT NULL")).toInt())};
    // The label and the clock are local to this function, so the global pointers to them are
    // cleared before they go.
    setStatusDisplay(nullptr);
    setClock(nullptr);
    return rows;
}

TEST(FastCatModes, FileAndPostgresSavesLeaveTheSameRows)
{
    ProgramScope scope;
    std::map<QString, QStringList> file = rowsAfterTheScript(db::Engine::SQLite);
    std::map<QString, QStringList> server = rowsAfterTheScript(db::Engine::PostgreSQL);
    // What the modes keep apart: the file mode trims the reading ages and
    // stamps the operator and the time of every save; the server does neither.
    EXPECT_EQ(file[QStringLiteral("PUBS kept apart")],
              (QStringList{QStringLiteral("00000123|7|Admin"), QStringLiteral("00000124|<null>|Admin")}));
    EXPECT_EQ(server[QStringLiteral("PUBS kept apart")],
              (QStringList{QStringLiteral("00000123| 7 |<null>"), QStringLiteral("00000124|<null>|<null>")}));
    EXPECT_EQ(file[QStringLiteral("stamped")], QStringList{QStringLiteral("2")});
    EXPECT_EQ(server[QStringLiteral("stamped")], QStringList{QStringLiteral("0")});
    // Checked on their own above, these entries are taken out of both maps so that the rest can be
    // compared without exceptions.
    for (const char* apart : {"PUBS kept apart", "stamped"}) {
        file.erase(QString::fromLatin1(apart));
        server.erase(QString::fromLatin1(apart));
    }
    for (const auto& [table, inFile] : file) {
        SCOPED_TRACE(table.toStdString());
        // A table missing from the server's map is created empty by the index operator and then
        // shows up as a difference.
        EXPECT_EQ(inFile, server[table]);
    }
    // Something right to agree on: the shared barcode refused, the authorities made once.
    EXPECT_EQ(file[QStringLiteral("boxes")], QStringList{QStringLiteral("This barcode has already been used by BRN:00000124")});
    // Two equal but wrong results would pass the loop above, so the boxes and the number of
    // authorities are also checked against fixed values.
    EXPECT_EQ(file[QStringLiteral("AUTHORITIES")].size(), 7);
}

} // namespace
