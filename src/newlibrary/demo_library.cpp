/*
 * Fills a library database with invented records inside one transaction: codes, authorities,
 * titles with their copies, members, loans and a calendar. One DemoWriter does the work; it draws
 * its choices from a fixed-seed generator, takes record numbers from the database's counters and
 * reckons its dates from the given day. Each step leaves the numbers it wrote in lists, and later
 * steps find them there by position. The steps therefore depend on their order: titles need the
 * authorities, and loans need both the copies and the members.
 */
#include "demo_library.h"

#include "platform/db/counters.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "shared/copy_save_rules.h"

#include <QStringList>

namespace folivar {

namespace {

// A small fixed-seed generator, so the demo is the same on every run.
class Dice {
public:
    // Gives a number from 0 to n - 1; n must be above 0. Each call moves the state on, so adding,
    // dropping or moving a draw changes every choice made after it.
    int below(int n)
    {
        // The unsigned product wraps at 64 bits, which is part of the generator.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat quickly, so the upper 31 are used; they also fit
        // an int.
        return int((state_ >> 33) % quint64(n));
    }
    // The list must not be empty. The reference points into the list, so when a temporary list is
    // passed the result has to be used or copied within the same statement.
    template <typename List>
    const auto& pick(const List& list) { return list[below(int(list.size()))]; }

private:
    quint64 state_ = 20261217;
};

// "The Silent", "A Silent", "An Open".
QString article(bool definite, const QString& adjective)
{
    if (definite)
        return QStringLiteral("The ") + adjective;
    // Only the first letter is tested, and only as a capital: "Ancient" gives "An Ancient",
    // "Hidden" gives "A Hidden". The adjective must not be empty.
    const bool vowel = QStringLiteral("AEIOU").contains(adjective.front());
    return (vowel ? QStringLiteral("An ") : QStringLiteral("A ")) + adjective;
}

// Pads with zeros to eight digits, so 42 becomes "00000042"; a longer number is kept whole.
QString number8(qint64 n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// These lists are drawn from by position, so a change in the length or order of one changes the
// titles made from it.
const QStringList adjectives{
    QStringLiteral("Silent"),  QStringLiteral("Hidden"),   QStringLiteral("Golden"),   QStringLiteral("Broken"),
    QStringLiteral("Distant"), QStringLiteral("Northern"), QStringLiteral("Secret"),   QStringLiteral("Forgotten"),
    QStringLiteral("Bright"),  QStringLiteral("Little"),   QStringLiteral("Wild"),     QStringLiteral("Last"),
    QStringLiteral("Quiet"),   QStringLiteral("Ancient"),  QStringLiteral("Restless"), QStringLiteral("Open")};
const QStringList nouns{
    QStringLiteral("River"),  QStringLiteral("Garden"),  QStringLiteral("Harbour"), QStringLiteral("Mountain"),
    QStringLiteral("Library"), QStringLiteral("Kingdom"), QStringLiteral("Journey"), QStringLiteral("Island"),
    QStringLiteral("Letters"), QStringLiteral("Winter"),  QStringLiteral("Orchard"), QStringLiteral("Lighthouse"),
    QStringLiteral("Machine"), QStringLiteral("Country"), QStringLiteral("Forest"),  QStringLiteral("Voyage")};
const QStringList topics{
    QStringLiteral("Salt"),      QStringLiteral("Bridges"),  QStringLiteral("Birds"),     QStringLiteral("Clocks"),
    QStringLiteral("Rivers"),    QStringLiteral("Maps"),     QStringLiteral("Bread"),     QStringLiteral("Ships"),
    QStringLiteral("Gardening"), QStringLiteral("Weather"),  QStringLiteral("Mathematics"), QStringLiteral("Music")};
// Each surname makes one author, paired by position with a forename; members draw from the same
// two lists independently.
const QStringList surnames{
    QStringLiteral("Mokoena"), QStringLiteral("Smith"),   QStringLiteral("van der Merwe"), QStringLiteral("Naidoo"),
    QStringLiteral("Dlamini"), QStringLiteral("Jones"),   QStringLiteral("Botha"),         QStringLiteral("Khumalo"),
    QStringLiteral("Pillay"),  QStringLiteral("Brown"),   QStringLiteral("Fourie"),        QStringLiteral("Nkosi"),
    QStringLiteral("O'Neill"), QStringLiteral("Müller"),  QStringLiteral("Taylor"),        QStringLiteral("Ndlovu"),
    QStringLiteral("Williams"), QStringLiteral("Steyn"),  QStringLiteral("Adams"),         QStringLiteral("Zulu")};
const QStringList forenames{
    QStringLiteral("Thandi"), QStringLiteral("John"),   QStringLiteral("Pieter"), QStringLiteral("Ayesha"),
    QStringLiteral("Sipho"),  QStringLiteral("Mary"),   QStringLiteral("Johan"),  QStringLiteral("Lerato"),
    QStringLiteral("Ravi"),   QStringLiteral("Emma"),   QStringLiteral("Anika"),  QStringLiteral("Bongani"),
    QStringLiteral("Siobhan"), QStringLiteral("Jürgen"), QStringLiteral("Grace"),  QStringLiteral("Themba")};
const QStringList publishers{
    QStringLiteral("Penguin"),           QStringLiteral("O'Brien & Co"),  QStringLiteral("Juta"),
    QStringLiteral("Oxford University Press"), QStringLiteral("Human & Rousseau"), QStringLiteral("Struik"),
    QStringLiteral("Jacana Media"),      QStringLiteral("Faber and Faber"), QStringLiteral("Tafelberg"),
    QStringLiteral("Macmillan")};
const QStringList places{QStringLiteral("Cape Town"), QStringLiteral("London"), QStringLiteral("Johannesburg"),
                         QStringLiteral("Oxford"), QStringLiteral("Durban"), QStringLiteral("New York")};
const QStringList series{QStringLiteral("African Writers"), QStringLiteral("Pocket Guides"),
                         QStringLiteral("Classics of the Sea"), QStringLiteral("First Steps"),
                         QStringLiteral("Modern Poets")};
// Subjects with their broader subject (empty for a top term).
const QList<QPair<QString, QString>> subjects{
    {QStringLiteral("Natural history"), {}},
    {QStringLiteral("Birds"), QStringLiteral("Natural history")},
    {QStringLiteral("Trees"), QStringLiteral("Natural history")},
    {QStringLiteral("Rivers"), QStringLiteral("Natural history")},
    {QStringLiteral("History"), {}},
    {QStringLiteral("Maritime history"), QStringLiteral("History")},
    {QStringLiteral("South Africa -- History"), QStringLiteral("History")},
    {QStringLiteral("Fiction"), {}},
    {QStringLiteral("Adventure stories"), QStringLiteral("Fiction")},
    {QStringLiteral("Detective and mystery stories"), QStringLiteral("Fiction")},
    {QStringLiteral("Cookery"), {}},
    {QStringLiteral("Baking"), QStringLiteral("Cookery")},
    {QStringLiteral("Gardening"), {}},
    {QStringLiteral("Mathematics"), {}},
    {QStringLiteral("Music"), {}},
    {QStringLiteral("Poetry"), {}},
};
// Drawn independently of the subject, so a title's class number need not agree with its subject
// heading.
const QStringList deweys{QStringLiteral("823.914"), QStringLiteral("598.2"), QStringLiteral("968.06"),
                         QStringLiteral("641.5"), QStringLiteral("635.9"), QStringLiteral("510"),
                         QStringLiteral("780.9"), QStringLiteral("387.2"), QStringLiteral("821.92"),
                         QStringLiteral("910.45")};
const QStringList categories{QStringLiteral("Residents"), QStringLiteral("Schools"), QStringLiteral("Staff"),
                             QStringLiteral("Visitors")};

// Holds everything the steps share: the generator, the prepared inserts and the lists of what has
// been written. Lists that belong together line up by position: publishers with publisherArns_,
// series with seriesArns_, subjects with subjectArns_, authors_ with authorArns_, and copies_ with
// copyTitles_. Append to both of a pair or to neither.
class DemoWriter {
public:
    // Prepares once the inserts that run for many rows. The values in each run call must follow
    // the order of the question marks here.
    DemoWriter(const db::Database& db, const QDate& today)
        : db_(db), today_(today),
          cat_(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                  "VALUES (?, ?, ?, ?, '0', ?, ?)")),
          authority_(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, ?)")),
          authorityMarc_(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                            "VALUES (?, ?, ?, '0', ?)")),
          pub_(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, CatDate, CatLastUpdate, Operator, ReadFrom, ReadTo, "
                                  "HyperLink) VALUES (?, ?, ?, ?, 'demo', ?, ?, ?)")),
          stock_(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status, Shelf, Price, LoanRestriction, "
                                    "Locn, StockDate, Collection, OverNight, ShelfSort) VALUES (?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?)"))
    {
    }

    // Authorities come before titles because each title looks up its author, publisher and subject
    // numbers; loans come after titles and members because they refer to both. The generator runs
    // through all the steps, so even two independent steps cannot be swapped without changing the
    // demo.
    void write(const DemoSize& size)
    {
        writeCodes();
        writeAuthorities();
        writeTitles(size.titles);
        writeMembers(size.members);
        writeLoans(size.members);
        writeCalendar();
    }

private:
    // The number comes from the database's counter and not from the generator, so it depends on
    // where that counter stands.
    QString newARN() { return number8(db::takeNextNumber(db_, db::Counter::NextARN)); }

    // An authority with its subfields; the heading joins their values.
    QString addAuthority(const QString& type, const QList<QPair<QString, QString>>& subfields)
    {
        const QString arn = newARN();
        QStringList values;
        for (const auto& [item, value] : subfields) {
            authorityMarc_.run({type, arn, item, value});
            values.append(value);
        }
        // Surname and forename subfields give a heading of the form "surname, forename"; a single
        // subfield gives its value unchanged.
        authority_.run({type, arn, values.join(QStringLiteral(", "))});
        return arn;
    }

    void writeCodes()
    {
        for (const QString& locn : {QStringLiteral("MAIN"), QStringLiteral("BRANCH")})
            db::execute(db_, QStringLiteral("INSERT INTO LOCATIONS (Locn, Description, Name, City) VALUES (?, ?, ?, ?)"),
                        {locn, locn == QLatin1String("MAIN") ? QStringLiteral("Main library") : QStringLiteral("Branch library"),
                         locn == QLatin1String("MAIN") ? QStringLiteral("Central Library") : QStringLiteral("Seaside Branch"),
                         QStringLiteral("Cape Town")});
        for (const QString& category : categories)
            db::execute(db_, QStringLiteral("INSERT INTO CATEGORIES (Category) VALUES (?)"), {category});
        const QStringList memberTypes{QStringLiteral("A"), QStringLiteral("J"), QStringLiteral("S"), QStringLiteral("STF")};
        const QStringList pubTypes{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                   QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
        // Each pair of member type and publication type gets its own row, 4 x 6 = 24 in all. Type
        // "05" has its rules here although writeTitles gives it to no title.
        for (const QString& memberType : memberTypes) {
            for (const QString& pubType : pubTypes) {
                const bool junior = memberType == QLatin1String("J");
                const bool audioVisual = pubType == QLatin1String("03");
                // Juniors may have 3 items and others 6, and type "03" goes out for 7 days instead
                // of 14. With 2 days of grace and 1 day per fine, CalcOverdueFine turns 5 days
                // overdue into 3 chargeable days and 4 periods: 2.00 at 0.50, or 0.80 at the
                // junior rate of 0.20.
                db::execute(db_, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType, Items, Days, DaysGrace, Fine, "
                                                "DaysPerFine, LendingFee) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {memberType, pubType, junior ? 3 : 6, audioVisual ? 7 : 14, 2,
                             QVariant::fromValue(Money::parse(junior ? QStringLiteral("0.20") : QStringLiteral("0.50")).value()),
                             1, QVariant::fromValue(audioVisual ? Money::fromUnits(50000) : Money())});
            }
        }
    }

    // Appends the authority numbers in the order of the source lists, so that one index later
    // finds both a name and its number.
    void writeAuthorities()
    {
        for (const QString& name : publishers)
            publisherArns_.append(addAuthority(QStringLiteral("PUBL"), {{QStringLiteral("c"), name}}));
        for (const QString& name : series)
            seriesArns_.append(addAuthority(QStringLiteral("SERI"), {{QStringLiteral("a"), name}}));
        for (int i = 0; i < surnames.size(); ++i) {
            const QString surname = surnames[i];
            // There are fewer forenames than surnames, so the index wraps: surname 16 takes
            // forename 0 again.
            const QString forename = forenames[i % forenames.size()];
            authors_.append({surname, forename});
            authorArns_.append(addAuthority(QStringLiteral("PERS"), {{QStringLiteral("a"), surname}, {QStringLiteral("b"), forename}}));
        }
        for (const auto& subject : subjects)
            subjectArns_.append(addAuthority(QStringLiteral("SUBJ"), {{QStringLiteral("a"), subject.first}}));
        // The thesaurus: each relation with its reciprocal.
        db::Statement relation(db_, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES ('SUBJ', ?, ?, ?)"));
        // Runs after all subjects have their numbers, since a relation needs the numbers at both
        // ends.
        for (int i = 0; i < subjects.size(); ++i) {
            if (subjects[i].second.isEmpty())
                continue;
            int broader = 0;
            // The search has no end test, so each broader subject named in the list must also
            // stand in it as a subject, spelt the same. For "Baking" it stops at position 10,
            // "Cookery".
            while (subjects[broader].first != subjects[i].second)
                ++broader;
            // The narrower subject points to its broader one with BT, and the broader one back
            // with NT.
            relation.run({subjectArns_[i], QStringLiteral("BT"), subjectArns_[broader]});
            relation.run({subjectArns_[broader], QStringLiteral("NT"), subjectArns_[i]});
        }
        // This relation reads the same from both ends, so both rows carry RT.
        const auto related = [&](int a, int b) {
            relation.run({subjectArns_[a], QStringLiteral("RT"), subjectArns_[b]});
            relation.run({subjectArns_[b], QStringLiteral("RT"), subjectArns_[a]});
        };
        // The arguments are positions in subjects, as is the 1 for "Birds" below; reordering that
        // list would tie other terms together.
        related(3, 5);   // Rivers / Maritime history
        related(10, 12); // Cookery / Gardening
        // This number is not put into subjectArns_, so no title is given the term; it only leads
        // to "Birds" through US, with UF as the way back.
        const QString birdsUF = addAuthority(QStringLiteral("SUBJ"), {{QStringLiteral("a"), QStringLiteral("Ornithology")}});
        relation.run({birdsUF, QStringLiteral("US"), subjectArns_[1]});
        relation.run({subjectArns_[1], QStringLiteral("UF"), birdsUF});
    }

    // Writes one subfield of a title as a CAT row. The last argument is the number of the
    // authority the value comes from, and a single blank when there is none. Note that the value
    // comes before the segment here but after it in the insert.
    void field(const QString& brn, const QString& tag, const QString& item, const QString& value,
               const QString& seg = QStringLiteral("0"), const QString& arn = QStringLiteral(" "))
    {
        cat_.run({brn, tag, item, seg, value, arn});
    }

    void writeTitles(int count)
    {
        // The first title is catalogued 400 days before today, nine hours into the day, and each
        // later one a minute after the last. This puts cataloguing before the copies' stock dates,
        // which start 300 days back.
        const QDateTime catalogued = today_.addDays(-400).startOfDay().addSecs(9 * 3600);
        for (int i = 0; i < count; ++i) {
            const QString brn = number8(db::takeNextNumber(db_, db::Counter::NextBRN));
            titles_.append(brn);
            const int kind = dice_.below(20);
            // Of the 20 possible draws, 0 to 13 give "01", 14 and 15 "02", 16 and 17 "03", 18 "04"
            // and 19 "06".
            const QString pubType = kind < 14 ? QStringLiteral("01") : kind < 16 ? QStringLiteral("02")
                                  : kind < 18 ? QStringLiteral("03") : kind < 19 ? QStringLiteral("04") : QStringLiteral("06");
            // One draw in three makes a title such as "A history of salt"; the others join an
            // article, an adjective and a noun, as in "The Silent River".
            const QString title = dice_.below(3) == 0
                ? QStringLiteral("A history of %1").arg(dice_.pick(topics).toLower())
                : article(dice_.below(2) == 0, dice_.pick(adjectives)) + u' ' + dice_.pick(nouns);
            // Author, publisher and subject are kept as positions because each is used twice or
            // more, for the text and for the authority number that must match it.
            const int author = dice_.below(int(authors_.size()));
            const int publisher = dice_.below(int(publishers.size()));
            const int subject = dice_.below(int(subjects.size()));
            // Gives 1960 to 2025, since the draw ends at 65.
            const QString year = QString::number(1960 + dice_.below(66));
            const bool link = dice_.below(10) == 0;
            // About one title in four gets a ReadFrom of 5 to 12; ReadTo stays null. The two
            // catalogue times are equal.
            pub_.run({brn, pubType, catalogued.addSecs(i * 60), catalogued.addSecs(i * 60),
                      dice_.below(4) == 0 ? QVariant(QString::number(5 + dice_.below(8))) : QVariant(),
                      QVariant(), link ? QVariant(QStringLiteral("https://example.org/catalogue/%1").arg(brn)) : QVariant()});
            // The last digit is a draw of its own, not a check digit worked out from the others.
            field(brn, QStringLiteral("010"), QStringLiteral("a"),
                  QStringLiteral("978-0-%1-%2-%3").arg(100 + dice_.below(900)).arg(10000 + dice_.below(90000)).arg(dice_.below(10)));
            field(brn, QStringLiteral("101"), QStringLiteral("a"), QStringLiteral("eng"));
            field(brn, QStringLiteral("200"), QStringLiteral("a"), title);
            if (dice_.below(3) == 0)
                field(brn, QStringLiteral("200"), QStringLiteral("e"), QStringLiteral("a %1").arg(dice_.pick(QStringList{
                    QStringLiteral("novel"), QStringLiteral("field guide"), QStringLiteral("memoir"), QStringLiteral("study")})));
            // Here the name is plain text with the forename first; field 700 below holds it in two
            // parts, linked to the authority.
            field(brn, QStringLiteral("200"), QStringLiteral("f"),
                  QStringLiteral("%1 %2").arg(authors_[author].second, authors_[author].first));
            if (pubType == QLatin1String("03"))
                field(brn, QStringLiteral("204"), QStringLiteral("a"), QStringLiteral("Videorecording"));
            field(brn, QStringLiteral("210"), QStringLiteral("a"), dice_.pick(places));
            field(brn, QStringLiteral("210"), QStringLiteral("c"), publishers[publisher], QStringLiteral("0"),
                  publisherArns_[publisher]);
            field(brn, QStringLiteral("210"), QStringLiteral("d"), year);
            field(brn, QStringLiteral("215"), QStringLiteral("a"), QStringLiteral("%1 p.").arg(64 + dice_.below(500)));
            // About one title in five belongs to a series, with a volume number from 1 to 30. Only
            // the series name carries the authority number.
            if (dice_.below(5) == 0) {
                const int s = dice_.below(int(series.size()));
                field(brn, QStringLiteral("225"), QStringLiteral("a"), series[s], QStringLiteral("0"), seriesArns_[s]);
                field(brn, QStringLiteral("225"), QStringLiteral("v"), QString::number(1 + dice_.below(30)));
            }
            if (dice_.below(4) == 0)
                field(brn, QStringLiteral("300"), QStringLiteral("a"), QStringLiteral("Includes index."));
            field(brn, QStringLiteral("606"), QStringLiteral("a"), subjects[subject].first, QStringLiteral("0"),
                  subjectArns_[subject]);
            const QString dewey = dice_.pick(deweys);
            field(brn, QStringLiteral("676"), QStringLiteral("a"), dewey);
            // Both parts of the name carry the same authority number, as they come from one
            // heading.
            field(brn, QStringLiteral("700"), QStringLiteral("a"), authors_[author].first, QStringLiteral("0"), authorArns_[author]);
            field(brn, QStringLiteral("700"), QStringLiteral("b"), authors_[author].second, QStringLiteral("0"), authorArns_[author]);
            // The shelf mark is the class number and the first three characters of the surname in
            // capitals: "510" and "Smith" give "510 SMI".
            writeCopies(brn, pubType, dewey + u' ' + authors_[author].first.left(3).toUpper());
        }
    }

    // Gives a title one to three copies, so there are at least as many copies as titles. The
    // accession number is the year of the given day, a slash and the next counter value without
    // padding, and it serves as the barcode too.
    void writeCopies(const QString& brn, const QString& pubType, const QString& shelf)
    {
        const int copies = 1 + dice_.below(3);
        for (int c = 0; c < copies; ++c) {
            const QString accNo = QStringLiteral("%1/%2").arg(today_.year()).arg(db::takeNextNumber(db_, db::Counter::NextAccNo));
            // Only the second copy of a title goes to the branch; the first and the third stay at
            // the main library.
            const QString locn = c == 1 ? QStringLiteral("BRANCH") : QStringLiteral("MAIN");
            // Every twentieth copy is still on order ("Not received": not
            // for loan); loans go to even positions only, so none is lent.
            const QString status = copies_.size() % 20 == 19 ? QStringLiteral("9") : QStringLiteral("0");
            // Appended together, so that writeLoans can find a copy's title at the same position.
            copies_.append(accNo);
            copyTitles_.append(brn);
            // The collection, overnight and shelf sort cells are taken from savedCells, not
            // written directly. Each type other than "01" passes "AV" as its collection.
            const SavedCells saved = savedCells(pubType == QLatin1String("03"),
                                                pubType == QLatin1String("01") ? QStringLiteral("ADULT") : QStringLiteral("AV"), shelf);
            stock_.run({accNo, brn, accNo, status, shelf, QVariant::fromValue(Money::fromUnits((80 + dice_.below(400)) * 1000)),
                        locn, today_.addDays(-300 + c).startOfDay(), saved.collection, saved.overnight, saved.shelfSort});
        }
    }

    void writeMembers(int count)
    {
        // "A" stands twice, so two members in every five are of that type; the type goes by
        // position and is not drawn.
        const QStringList types{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("J"), QStringLiteral("S"), QStringLiteral("STF")};
        db::Statement member(db_, QStringLiteral(
            "INSERT INTO MEMBERS (MemberNo, BarCode, Surname, FirstNames, TITLE, Addr1, Addr2, AddrCode, Phone, eMail, "
            "JoinDate, MemberType, StatusType, Balance, Category, IDNo, DateOfBirth, ExpiryDate, Language, Locn) "
            "VALUES (?, ?, ?, ?, ?, ?, 'Cape Town', ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 'eng', ?)"));
        for (int i = 0; i < count; ++i) {
            const QString memberNo = number8(db::takeNextNumber(db_, db::Counter::NextMemberNo));
            members_.append(memberNo);
            const QString surname = dice_.pick(surnames);
            const QString first = dice_.pick(forenames);
            const QString type = types[i % types.size()];
            // A junior was born 10 years and up to 364 days ago and so is 10 years old; the others
            // are 20 to 69.
            const QDate born = today_.addYears(type == QLatin1String("J") ? -10 : -20 - dice_.below(50)).addDays(-dice_.below(365));
            // The position decides the special cases: member 7 has status "2", members 3, 12, 21
            // and so on expire in 20 days, and members 1, 5, 9 and so on belong to the branch.
            // Other memberships end a year from today less one day per position. The mail name
            // loses apostrophes and spaces, so "van der Merwe" becomes "vandermerwe". Juniors have
            // no title.
            member.run({memberNo, memberNo, surname, first,
                        type == QLatin1String("J") ? QString() : dice_.pick(QStringList{QStringLiteral("Mr"), QStringLiteral("Ms"), QStringLiteral("Dr")}),
                        QStringLiteral("%1 %2 Street").arg(1 + dice_.below(200)).arg(dice_.pick(nouns)),
                        QString::number(7000 + dice_.below(999)), QStringLiteral("021 555 %1").arg(1000 + dice_.below(9000)),
                        QStringLiteral("%1.%2@example.org").arg(first.toLower(), QString(surname).remove(u'\'').remove(u' ').toLower()),
                        today_.addDays(-30 - dice_.below(1500)), type, i == 7 ? QStringLiteral("2") : QStringLiteral("1"),
                        categories[i % categories.size()], QStringLiteral("%1").arg(8000000000LL + i * 7919LL),
                        born, i % 9 == 3 ? today_.addDays(20) : today_.addYears(1).addDays(-i), i % 4 == 1 ? QStringLiteral("BRANCH") : QStringLiteral("MAIN")});
        }
    }

    // Needs the lists filled by writeTitles and writeMembers, and memberCount must be the number
    // of members written. The closing entries use members 1 to 3 and copy 4, so at least four
    // members and five copies must exist. With six copies or more, copy 4 is out on loan 2, which
    // is what the bespeak at the end relies on.
    void writeLoans(int memberCount)
    {
        db::Statement loan(db_, QStringLiteral(
            "INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned, FineDue, FinePaid, "
            "FineReceiptNo, datefinepaid, Workstation, UserName, FineOutstanding) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'DESK1', 'demo', ?)"));
        const QDateTime opening = today_.startOfDay().addSecs(10 * 3600);
        // Half the copies at most, since only even positions are lent, and at most three loans for
        // each member: 100 copies and 10 members give the smaller of 50 and 30. Without members
        // there are no loans, so the remainder by memberCount below is not reached.
        const int loans = qMin(int(copies_.size()) / 2, memberCount * 3);
        for (int i = 0; i < loans; ++i) {
            const QString member = members_[i % memberCount];
            // Each loan takes a copy of its own, so no copy is out twice.
            const int copy = i * 2;
            const int state = i % 5;  // 0, 1: returned; 2, 3: open; 4: open and overdue
            // Returned loans began 40 to 69 days ago, overdue ones 30 to 39 and other open ones 1
            // to 10. With 14 days to run, the overdue group is 16 to 25 days late and the last
            // group still has at least 4 days left.
            const int issuedAgo = state < 2 ? 40 + i % 30 : state == 4 ? 30 + i % 10 : 1 + i % 10;
            const QDateTime issued = opening.addDays(-issuedAgo).addSecs(i * 37);
            // A flat 14 days, without the calendar or the lending privileges.
            const QDate due = issued.date().addDays(14);
            // An open loan has no fine columns yet; a return writes the fine
            // (0 when on time) and the fines window the payment.
            QVariant returned, fineDue, finePaid, outstanding;
            Money fine;
            if (state < 2) {
                // Both tests hold for every fifteenth loan, at 6, 21, 36 and so on. Those come
                // back 18 days after issue with a fine of 4 x 0.50 = 2.00; the other returned
                // loans come back after 11 days with a fine of 0.
                const int late = state == 1 && i % 3 == 0 ? 4 : 0;
                returned = issued.addDays(14 + late - (late ? 0 : 3));
                fine = Money::parse(QStringLiteral("0.50")).value() * late;
                fineDue = QVariant::fromValue(fine);
                outstanding = QVariant::fromValue(fine);
            }
            // Both stay null unless a fine was paid.
            QVariant receipt, paidOn;
            // A fine is paid in full at the moment of return. It is posted as a FINES entry and a
            // CASH entry of the opposite sign, which add up to zero, and the loan row gets the
            // receipt number and nothing outstanding.
            if (fine > Money()) {
                const qint64 finesDoc = db::takeNextDocNumber(db_, QStringLiteral("FINES"));
                postTransaction(QStringLiteral("FINES"), finesDoc, member, returned.toDateTime(), fine, Money(),
                                QStringLiteral("Overdue fine"));
                // Each transaction type has its own run of document numbers, apart from the
                // receipt number taken below.
                const qint64 cashDoc = db::takeNextDocNumber(db_, QStringLiteral("CASH"));
                postTransaction(QStringLiteral("CASH"), cashDoc, member, returned.toDateTime(), -fine, Money(),
                                QStringLiteral("Payment"));
                receipt = QString::number(db::takeNextNumber(db_, db::Counter::NextRecpNo));
                paidOn = returned;
                finePaid = QVariant::fromValue(fine);
                outstanding = QVariant::fromValue(Money());
            }
            loan.run({member, copies_[copy], copyTitles_[copy], issued, due, returned, fineDue, finePaid, receipt,
                      paidOn, outstanding});
        }
        // A fine still owed and a membership fee.
        postTransaction(QStringLiteral("FINES"), db::takeNextDocNumber(db_, QStringLiteral("FINES")), members_[1],
                        opening.addDays(-5), Money::fromUnits(25000), Money::fromUnits(25000), QStringLiteral("Overdue fine"));
        postTransaction(QStringLiteral("FEES"), db::takeNextDocNumber(db_, QStringLiteral("FEES")), members_[2],
                        opening.addDays(-10), Money::fromUnits(500000), Money::fromUnits(500000),
                        QStringLiteral("Annual subscription"));
        // A bespeak of a title that is out on loan.
        db::execute(db_, QStringLiteral("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved, DateReservedFrom, DateReservedTo) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                    {members_[3], copyTitles_[4], today_.addDays(-2), today_.addDays(-2), today_.addDays(28)});
    }

    // Writes one entry to a member's account. An open amount of zero stands for the whole amount,
    // so the paid fines and their payments above go in with a CurrentAmount equal to the original.
    void postTransaction(const QString& type, qint64 doc, const QString& member, const QDateTime& when, Money amount,
                         Money open, const QString& description)
    {
        db::execute(db_, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, OriginalAmount, "
                                        "CurrentAmount, Description, Workstation, UserName) VALUES (?, ?, ?, ?, ?, ?, ?, 'DESK1', 'demo')"),
                    {QString::number(doc), type, member, when, QVariant::fromValue(amount),
                     QVariant::fromValue(open == Money() ? amount : open), description});
    }

    // Covers the given day's year and the next New Year's Day, so due dates that run past December
    // still meet that holiday. The weekdays in WORKINGDAYS are not touched here.
    void writeCalendar()
    {
        const int year = today_.year();
        const QList<QPair<QDate, QString>> holidays{
            {QDate(year, 1, 1), QStringLiteral("New Year's Day")},   {QDate(year, 4, 27), QStringLiteral("Freedom Day")},
            {QDate(year, 9, 24), QStringLiteral("Heritage Day")},    {QDate(year, 12, 25), QStringLiteral("Christmas Day")},
            {QDate(year, 12, 26), QStringLiteral("Day of Goodwill")}, {QDate(year + 1, 1, 1), QStringLiteral("New Year's Day")}};
        for (const auto& [date, description] : holidays)
            db::execute(db_, QStringLiteral("INSERT INTO HOLIDAYS (Date, Description) VALUES (?, ?)"), {date, description});
        // An update and not an insert, so the GLOBAL row must already exist for the name and
        // address to be stored. Loanhall shows CompanyName in the title of its main window.
        db::execute(db_, QStringLiteral("UPDATE GLOBAL SET CompanyName = ?, Address1 = ?, Address2 = ?, Tel = ?"),
                    {QStringLiteral("Folivar Demo Library"), QStringLiteral("1 Library Square"), QStringLiteral("Cape Town"),
                     QStringLiteral("021 555 0100")});
    }

    db::Database db_;
    QDate today_;
    // One generator for all the steps, so each step's draws depend on how many were made before
    // it.
    Dice dice_;
    db::Statement cat_, authority_, authorityMarc_, pub_, stock_;
    QStringList publisherArns_, seriesArns_, authorArns_, subjectArns_;
    QList<QPair<QString, QString>> authors_;
    QStringList titles_, copies_, copyTitles_, members_;
};

} // namespace

// All the rows go in under one transaction, and an exception in any step leaves before the commit.
// The writer is a temporary, so its prepared statements are gone by the time the commit runs.
void addDemoLibrary(const db::Database& db, const DemoSize& size, const QDate& today)
{
    db::Transaction tx(db);
    DemoWriter(db, today).write(size);
    tx.commit();
}

} // namespace folivar
