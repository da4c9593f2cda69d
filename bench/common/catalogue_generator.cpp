/*
 * Fills an empty library with authorities, members, titles with their copies and loans, ledger
 * postings and bespeaks. Names and words come from one numbered sequence of made-up words, so a
 * title and the authority it links to are built from the same index and agree. The other values
 * follow from the row's index or from a generator with a fixed seed, so the same options give the
 * same catalogue. Rows pass through BulkInsert writers, which must be destroyed before the
 * transaction around them commits. The program's counters and the database statistics are brought
 * up to date last.
 */
#include "catalogue_generator.h"

#include "platform/db/sql.h"
#include "shared/derived_data.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace folivar::bench {

namespace {

// How many words each purpose takes. The ranges below follow one another: common words 0 to 49,
// middle 50 to 1049, surnames 1050 to 6049, forenames to 6249, publishers to 6749, subjects to
// 7249, rare words from 7250. A changed count moves the later ranges and so changes their words.
constexpr int kCommon = 50, kMiddle = 1000, kAuthors = 20000, kSurnames = 5000, kForenames = 200, kPublishers = 500,
              kSubjects = 500;
// Ranges of the word sequence.
constexpr int kMiddleBase = kCommon, kSurnameBase = kMiddleBase + kMiddle, kForenameBase = kSurnameBase + kSurnames,
              kPublisherBase = kForenameBase + kForenames, kSubjectBase = kPublisherBase + kPublishers,
              kRareBase = kSubjectBase + kSubjects;

// Pads to eight digits, 42 to 00000042, so that numbers sort as text in their numeric order.
QString number8(qint64 n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// Leaves the first letter as it is, so the word must come in capitals, as Vocabulary::word gives
// it.
QString capitalised(const QString& word)
{
    return word.left(1) + word.mid(1).toLower();
}

// A writer of many rows into one table: prepared single-row inserts in
// SQLite, multi-row inserts in PostgreSQL.
class BulkInsert {
public:
    // The table and column names go into the SQL as they stand, so they must be fixed names, not
    // data.
    BulkInsert(const db::Database& db, QString table, QStringList columns)
        : db_(db), table_(std::move(table)), columns_(std::move(columns))
    {
        if (db_.engine() == db::Engine::SQLite)
            single_ = std::make_unique<db::Statement>(db_, sql(1));
    }
    // Writes the rows still waiting, so a writer has to end before the commit of its transaction.
    ~BulkInsert() { flush(); }

    void add(const QVariantList& row)
    {
        if (single_) {
            single_->run(row);
            return;
        }
        // Adds the row's values to one flat list, not the row as a single item; the size is
        // therefore counted in values. Three columns make a batch at 3,000 values. Each row must
        // have exactly one value for each column, or the later rows shift.
        pending_.append(row);
        if (pending_.size() >= kBatch * columns_.size())
            flush();
    }

    void flush()
    {
        if (pending_.isEmpty())
            return;
        db::execute(db_, sql(int(pending_.size() / columns_.size())), pending_);
        pending_.clear();
    }

private:
    static constexpr int kBatch = 1000;

    QString sql(int rows) const
    {
        // Two rows of three columns give (?,?,?),(?,?,?).
        const QString one = QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table_, columns_.join(u','), QStringList(rows, one).join(u','));
    }

    db::Database db_;
    QString table_;
    QStringList columns_;
    std::unique_ptr<db::Statement> single_;
    QVariantList pending_;
};

// A small random generator with a fixed seed. Each draw depends on the ones before it, so a draw
// added or moved in writeTitle changes the titles that follow.
class Dice {
public:
    int below(int n)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Gives 0 to n - 1, for n above zero. The upper 31 bits are used because the low bits of
        // such a generator repeat after short periods.
        return int((state_ >> 33) % quint64(n));
    }

private:
    quint64 state_ = 500000;
};

// The optional columns must stand in the same order as the values that writeTitle appends to a
// copy under the same options.
QStringList stockColumns(const CatalogueOptions& options)
{
    QStringList columns{"AccNo", "BRN", "BarCode", "Status", "Shelf", "Locn", "Collection"};
    if (options.prices)
        columns << QStringLiteral("Price");
    if (options.stockDates)
        columns << QStringLiteral("StockDate") << QStringLiteral("StockTakeDate");
    return columns;
}

// The writers of one chunk of titles. The options are held by reference and must outlive it. In
// PostgreSQL each writer sends its batch when it is full, so CAT, with eight rows a title, sends
// rows before PUBS has sent those titles; the shared transaction brings them together.
struct Writers {
    Writers(const db::Database& db, const CatalogueOptions& options)
        : options(options),
          pubs(db, QStringLiteral("PUBS"), {"BRN", "PubType", "ISBD", "ISBDPrefix", "HyperLink", "CatDate"}),
          cat(db, QStringLiteral("CAT"), {"BRN", "MARC", "Item", "Seg", "ItemLevel", "CATValue", "KeyValue"}),
          index(db, QStringLiteral("SEARCHINDEX"), {"BRN", "MARC", "Term"}),
          stock(db, QStringLiteral("STOCK"), stockColumns(options)),
          loans(db, QStringLiteral("ISSUES"), {"MemberNo", "AccNo", "BRN", "DateIssued", "DateDue", "DateReturned"})
    {
    }
    const CatalogueOptions& options;
    BulkInsert pubs, cat, index, stock, loans;
};

// Authors take 01000000 to 01019999, publishers start at 02000000 and subjects at 03000000, so
// generated numbers are not shared between types.
QString authorArn(int i)
{
    return number8(1000000 + i);
}
QString publisherArn(int i)
{
    return number8(2000000 + i);
}

// The names of author, publisher and subject i, the same in their
// authorities and in the titles that name them.
QString surname(int author)
{
    // With 20,000 authors and 5,000 surnames, four authors share each surname.
    return capitalised(Vocabulary::word(kSurnameBase + author % kSurnames));
}
QString forename(int author)
{
    // Author 3 gets forename 3, while author 5003 of the same surname gets (37 + 5003) % 200 = 40.
    // Without the 37 they would have the same full name, as 5,000 is a multiple of 200.
    return capitalised(Vocabulary::word(kForenameBase + (author / kSurnames * 37 + author) % kForenames));
}
QString publisherName(int publisher)
{
    return capitalised(Vocabulary::word(kPublisherBase + publisher)) + QStringLiteral(" Press");
}
QString subjectName(int subject)
{
    return capitalised(Vocabulary::word(kSubjectBase + subject));
}

// The three writers flush on return, before the caller commits.
void writeAuthorities(const db::Database& db)
{
    BulkInsert authorities(db, QStringLiteral("AUTHORITIES"), {"ARNType", "ARN", "ARNValue"});
    BulkInsert subfields(db, QStringLiteral("AUTHORITYMARC"), {"ARNType", "ARN", "Item", "ItemLevel", "ARNValue"});
    for (int i = 0; i < kAuthors; ++i) {
        authorities.add({QStringLiteral("PERS"), authorArn(i), surname(i) + QStringLiteral(", ") + forename(i)});
        subfields.add({QStringLiteral("PERS"), authorArn(i), QStringLiteral("a"), QStringLiteral("0"), surname(i)});
        subfields.add({QStringLiteral("PERS"), authorArn(i), QStringLiteral("b"), QStringLiteral("0"), forename(i)});
    }
    for (int i = 0; i < kPublishers; ++i) {
        const QString name = publisherName(i);
        authorities.add({QStringLiteral("PUBL"), publisherArn(i), name});
        subfields.add({QStringLiteral("PUBL"), publisherArn(i), QStringLiteral("c"), QStringLiteral("0"), name});
    }
    BulkInsert thesaurus(db, QStringLiteral("THESAURUS"), {"ARNType", "ARN", "TermType", "ARN2"});
    for (int i = 0; i < kSubjects; ++i) {
        const QString name = subjectName(i);
        authorities.add({QStringLiteral("SUBJ"), Vocabulary::subjectArn(i), name});
        subfields.add({QStringLiteral("SUBJ"), Vocabulary::subjectArn(i), QStringLiteral("a"), QStringLiteral("0"), name});
        // Each tenth subject is the broader term of the next nine: 17 points to 10 as BT and 10
        // back to 17 as NT. The relation is written from both sides.
        if (i % 10 != 0) {
            const QString broader = Vocabulary::subjectArn(i - i % 10);
            thesaurus.add({QStringLiteral("SUBJ"), Vocabulary::subjectArn(i), QStringLiteral("BT"), broader});
            thesaurus.add({QStringLiteral("SUBJ"), broader, QStringLiteral("NT"), Vocabulary::subjectArn(i)});
        }
    }
}

// Writes title i (from 0, stored as BRN i + 1) with its fields, index terms, copies and loans. It
// makes six draws whatever the options, so these do not change the names drawn for later titles.
void writeTitle(Writers& w, int i, Dice& dice)
{
    const QString brn = number8(i + 1);
    // Words of graded frequency: a common word is in one title of 50, a rare one in ten
    // neighbouring titles. Title 1234 takes common 34, middle 24 and 640, and rare 123.
    const QString common = Vocabulary::commonWord(i % kCommon);
    const QString middle1 = Vocabulary::middleWord((i / kCommon) % 500);
    // Drawn from the upper half of the middle words, so it never equals middle1. The i / 500
    // shifts the pairing every 500 titles; without it each of these words would appear with one
    // common word only.
    const QString middle2 = Vocabulary::middleWord(500 + (i * 7 + i / 500) % 500);
    const QString rare = Vocabulary::rareWord(i / 10);
    const QString title = QStringList{capitalised(common), capitalised(middle1), capitalised(middle2), capitalised(rare)}.join(u' ');
    const int author = dice.below(kAuthors);
    const QString authorSurname = surname(author);
    const QString authorForename = forename(author);
    const int publisher = dice.below(kPublishers);
    const int subject = dice.below(kSubjects);
    const QString publisherText = publisherName(publisher);
    const QString subjectText = subjectName(subject);
    const QString year = QString::number(1950 + dice.below(76));
    const QString isbnBody = QStringLiteral("%1").arg(1000000 + i * 2, 7, 10, QLatin1Char('0'));
    // The last digit is simply i % 10, not worked out from the other digits.
    const QString isbn = QStringLiteral("978-0-%1-%2").arg(isbnBody).arg(i % 10);
    const QString dewey = QStringLiteral("%1.%2").arg(100 + dice.below(900)).arg(dice.below(1000), 3, 10, QLatin1Char('0'));
    const QString isbd = QStringLiteral("%1 / %2 %3. - %4, %5. - %6 ").arg(title, authorForename, authorSurname, publisherText, year, isbn);
    const bool link = i % 20 == 0;
    w.pubs.add({brn, i % 7 == 0 ? QStringLiteral("02") : QStringLiteral("01"), isbd, QString(),
                link ? QVariant(QStringLiteral("https://example.org/%1").arg(brn)) : QVariant(QMetaType::fromType<QString>()),
                QDate(2020, 1, 1).addDays(i % 2000)});
    // Subfields without an authority hold one space in KeyValue; linked ones hold the authority's
    // number.
    const QString noLink = QStringLiteral(" ");
    const auto field = [&](const char* tag, const char* item, const QString& value, const QString& arn) {
        w.cat.add({brn, QString::fromLatin1(tag), QString::fromLatin1(item), QStringLiteral("0"), QStringLiteral("0"), value, arn});
    };
    field("010", "a", isbn, noLink);
    field("200", "a", title, noLink);
    field("210", "c", publisherText, publisherArn(publisher));
    field("210", "d", year, noLink);
    field("606", "a", subjectText, Vocabulary::subjectArn(subject));
    field("676", "a", dewey, noLink);
    field("700", "a", authorSurname, authorArn(author));
    field("700", "b", authorForename, authorArn(author));
    const auto index = [&](const char* tag, const QString& value) {
        for (const QString& term : IndexTerms(value, QStringLiteral("THE A AN"), QStringLiteral("AND OR OF THE IN ON AT TO FOR BY WITH FROM")))
            w.index.add({brn, QString::fromLatin1(tag), term});
    };
    index("010", isbn);
    index("200", title);
    // Only the first word is indexed: "Press" ends every publisher's name and would become a term
    // of every title.
    index("210", publisherText.section(u' ', 0, 0));
    index("606", subjectText);
    index("676", dewey);
    index("700", authorSurname + u' ' + authorForename);
    // The comparison adds 1 or 0: with 10, titles 0, 10, 20 get a second copy, with 1 each title
    // does. The max keeps zero from dividing.
    const int copies = 1 + (i % std::max(w.options.secondCopyEvery, 1) == 0);
    // Never below 1,000, so the loans are spread over numbers 1 to 1,000 even when fewer members
    // are written.
    const int borrowers = std::max(w.options.members, 1000);
    for (int c = 0; c < copies; ++c) {
        const QString accNo = QStringLiteral("B/%1-%2").arg(i + 1, 7, 10, QLatin1Char('0')).arg(c);
        QVariantList copy{accNo, brn, accNo, QStringLiteral("0"), dewey + u' ' + authorSurname.left(3).toUpper(),
                          (i + c) % 2 ? QStringLiteral("BRANCH") : QStringLiteral("MAIN"), QStringLiteral("ADULT")};
        // Prices run from 5.00 to 79.95 in steps of 0.05.
        if (w.options.prices)
            copy << 5.0 + double((i * 31 + c * 7) % 1500) * 0.05;
        if (w.options.stockDates)
            copy << QDateTime(QDate(2000, 1, 1).addDays((i + c * 97) % 9000), QTime(9, 0))
                 << QDateTime(QDate(2025, 1, 6).addDays((i + c) % 300), QTime(9, 0));
        w.stock.add(copy);
        const QDateTime issued = QDateTime(QDate(2026, 11, 1), QTime(10, 0)).addSecs(i);
        // With 5, the copies where i + c is 3, 8, 13 and so on are out. The second modulo keeps
        // the rule reachable for small values: with 2 it compares with 1, with 1 every copy is
        // out. The null return date marks the loan as open.
        if (w.options.openLoanEvery > 0 && (i + c) % w.options.openLoanEvery == 3 % w.options.openLoanEvery)
            w.loans.add({number8(1 + i % borrowers), accNo, brn, issued, QDate(2026, 11, 15), QVariant(QMetaType::fromType<QDateTime>())});
        // Each earlier loan starts 30 days before the next, is due after 14 days and comes back
        // after 10 to 18. Some are thus late, but none overlaps the next loan.
        for (int r = 1; r <= w.options.returnedLoans; ++r) {
            const QDateTime earlier = issued.addDays(-30 * r);
            w.loans.add({number8(1 + (i * 7 + r * 131) % borrowers), accNo, brn, earlier, earlier.date().addDays(14),
                         earlier.addDays(10 + (i + r) % 9)});
        }
    }
}

void writeMembers(const db::Database& db, int members)
{
    BulkInsert writer(db, QStringLiteral("MEMBERS"),
                      {"MemberNo", "BarCode", "Surname", "FirstNames", "MemberType", "StatusType", "JoinDate", "ExpiryDate",
                       "Locn", "Phone"});
    // The earliest member joins on 1 January 2015 and expires on 1 January 2027, after the due
    // date of the open loans.
    for (int m = 0; m < members; ++m) {
        const QString number = number8(m + 1);
        const QDate joined = QDate(2015, 1, 1).addDays(m % 3650);
        writer.add({number, QStringLiteral("M") + number, surname(m * 13 % kAuthors), forename(m * 7 % kAuthors),
                    m % 4 == 0 ? QStringLiteral("J") : QStringLiteral("A"), QStringLiteral("1"), joined,
                    joined.addYears(12), m % 2 ? QStringLiteral("BRANCH") : QStringLiteral("MAIN"),
                    QStringLiteral("021 555 %1").arg(m % 10000, 4, 10, QLatin1Char('0'))});
    }
}

// Postings numbered apart from the desk's counters ("G" and eight digits),
// dated over the two years before the loans.
void writeLedger(const db::Database& db, int rows, int members)
{
    BulkInsert writer(db, QStringLiteral("RMTRANSACTIONS"),
                      {"DocNumber", "TrxType", "MemberNo", "DocDate", "OriginalAmount", "CurrentAmount", "Description"});
    // Rows go in pairs for one member: an even row is a fine, still open in full, the odd one
    // after it a payment, negative and with nothing left. Rows 2 and 3 are 1.00 and -1.25 for the
    // second member.
    for (int r = 0; r < rows; ++r) {
        const bool fine = r % 2 == 0;
        const double amount = (fine ? 1.0 : -1.0) * (0.5 + double(r % 40) * 0.25);
        writer.add({QStringLiteral("G") + number8(r + 1), fine ? QStringLiteral("FINES") : QStringLiteral("CASH"),
                    number8(1 + (r / 2) % std::max(members, 1)),
                    QDateTime(QDate(2024, 11, 1), QTime(9, 0)).addSecs(qint64(r) * 113 % (730LL * 86400)), amount,
                    fine ? amount : 0.0, fine ? QStringLiteral("Accession No:B/%1-0").arg(r % 9999999 + 1, 7, 10, QLatin1Char('0')) : QString()});
    }
}

// Bespeak b is member b's (modulo the members) of a title spread over the
// catalogue, no title twice.
void writeBespeaks(const db::Database& db, int bespeaks, int titles, int members)
{
    BulkInsert writer(db, QStringLiteral("RESERVATIONS"), {"MemberNo", "BRN", "DateReserved"});
    // Stops at the number of titles, after which the stride would come back to the same ones. The
    // product is taken in 64 bits, as it passes the range of int after some 271,000 bespeaks.
    for (int b = 0; b < std::min(bespeaks, titles); ++b)
        writer.add({number8(1 + b % std::max(members, 1)), number8(1 + qint64(b) * 7919 % titles),
                    QDate(2026, 10, 1).addDays(b % 60)});
}

} // namespace

// Turns n into three syllables of consonant and vowel: 1 gives DULEKE, 0 gives BABABA. The
// multiplier has no factor in common with 343,000, so words repeat only from n = 343,000 on.
QString Vocabulary::word(int n)
{
    static const QString consonants = QStringLiteral("BDFGKLMNPRSTVZ");
    static const QString vowels = QStringLiteral("AEIOU");
    const int syllables = int(consonants.size() * vowels.size());  // 70
    const int combinations = syllables * syllables * syllables;      // 343,000
    // A spread of the sequence, so that neighbouring words share little.
    int code = int((qint64(n) * 104729) % combinations);
    QString text;
    for (int s = 0; s < 3; ++s) {
        const int syllable = code % syllables;
        code /= syllables;
        text += consonants[syllable / vowels.size()];
        text += vowels[syllable % vowels.size()];
    }
    return text;
}

QString Vocabulary::commonWord(int i)
{
    return word(i);
}
QString Vocabulary::middleWord(int i)
{
    // Here i must stay within 0 to 999; above that the words are surnames.
    return word(kMiddleBase + i);
}
QString Vocabulary::rareWord(int i)
{
    return word(kRareBase + i);
}
QString Vocabulary::subjectArn(int i)
{
    return number8(3000000 + i);
}

void GenerateCatalogue(const db::Database& db, const CatalogueOptions& options)
{
    const int titles = options.titles;
    QElapsedTimer clock;
    clock.start();
    // Set before the first transaction, since SQLite does not change synchronous inside one.
    // Writes no longer wait for the disk, so a power cut could damage the file; the negative cache
    // size is in KiB and means 512 MiB.
    if (db.engine() == db::Engine::SQLite)
        for (const char* pragma : {"PRAGMA synchronous = OFF", "PRAGMA cache_size = -524288"})
            db::execute(db, QString::fromLatin1(pragma));
    {
        db::Transaction tx(db);
        writeAuthorities(db);
        writeMembers(db, options.members);
        tx.commit();
    }
    // One generator serves all chunks, so the chunk size does not influence the titles.
    Dice dice;
    // Each chunk's own time is printed, so that a rate that falls as the
    // library grows shows.
    constexpr int kChunk = 10000;
    for (int first = 0; first < titles; first += kChunk) {
        QElapsedTimer chunkClock;
        chunkClock.start();
        db::Transaction tx(db);
        {
            // The inner block ends the writers, and so sends their last rows, before the commit
            // below. Without it those rows would go out after the commit in PostgreSQL.
            Writers writers(db, options);
            for (int i = first; i < std::min(titles, first + kChunk); ++i)
                writeTitle(writers, i, dice);
        }
        tx.commit();
        std::fprintf(stderr, "%d titles written (%.0f s; these %d in %.1f s)\n", std::min(titles, first + kChunk),
                     clock.elapsed() / 1000.0, std::min(titles, first + kChunk) - first, chunkClock.elapsed() / 1000.0);
    }
    {
        db::Transaction tx(db);
        writeLedger(db, options.ledgerRows, options.members);
        writeBespeaks(db, options.bespeaks, titles, options.members);
        tx.commit();
    }
    // Moves the counters past what was written, so that new records, authorities and members get
    // free numbers; 4,000,000 lies above the last subject's number.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET nextbrn = ?, NextARN = ?, NextMemberNo = ?"),
                {titles + 1, 4000000, options.members + 1});
    std::fprintf(stderr, "refreshing statistics\n");
    // Comes after the commits, as PostgreSQL refuses VACUUM inside a transaction. Without fresh
    // statistics the planner would choose its plans as for the tables before the load.
    db::execute(db, db.engine() == db::Engine::SQLite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
    std::fprintf(stderr, "done in %.0f s\n", clock.elapsed() / 1000.0);
}

} // namespace folivar::bench
