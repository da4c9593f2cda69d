// What the upgrade makes of a library's data: stock dates from the records,
// outstanding fines, member and publication types, locations and categories
// from the codes in use, the account transaction types, the publisher
// authorities and the MARC 21 equivalents of the code table.

#include "upgrade_scene.h"

#include "platform/db/sql.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

#include <map>
#include <set>

using namespace folivar;
using namespace folivar::test;

namespace {

// Upgrades a sample library and queries its rows afterwards, each test starting at a version from
// which the step it is about still has to run. Most results pass through table(), which turns a
// query into lines of text that can be compared with a written list in both engines. The code
// table is too large for that, so its expected values are worked out from marc21Pairs, expanded by
// marc21Tags(), and from subfieldRules.
class UpgradedData : public ::testing::TestWithParam<db::Engine> {};

// Each row as "VALUE|VALUE|...", Null as {null}, in the order of the query.
QStringList table(const db::Database& db, const QString& sql)
{
    // The lines keep the order of the query, so a query that may return several rows needs an
    // ORDER BY to be compared with a list.
    QStringList lines;
    for (const QSqlRecord& row : db::rows(db, sql)) {
        QStringList values;
        for (int i = 0; i < row.count(); ++i) {
            const QVariant v = row.value(i);
            // A Null QVariant converts to an empty string; the marker keeps Null and empty text
            // apart in the expected lines.
            values << (v.isNull() ? QStringLiteral("{null}") : v.toString());
        }
        lines << values.join(u'|');
    }
    return lines;
}

TEST(UpgradedStockDates, EveryCopyTakesItsRecordsCataloguingDate)
{
    // File mode only: the stock dates are filled in on the way to 1.4, and a server database
    // cannot enter the chain below that version.
    UpgradeScene scene(db::Engine::SQLite, 1, 2);
    ASSERT_TRUE(scene.upgrade().complete);

    const QStringList copies = table(scene.db(), QStringLiteral("SELECT AccNo, StockDate FROM STOCK ORDER BY AccNo"));
    // A1 and A2 get the same date, and A4 has to end up with Null and not with some substitute
    // such as the day of the upgrade.
    EXPECT_EQ(copies, (QStringList{QStringLiteral("A1|1998-01-10 09:30:00"), QStringLiteral("A2|1998-01-10 09:30:00"),
                                   QStringLiteral("A3|1998-02-10 09:30:00"), QStringLiteral("A4|{null}")}));
}

TEST_P(UpgradedData, LoansTypesCodesAndParametersAreCarriedAcross)
{
    // Starts at 1.4, the lowest version open to both engines.
    UpgradeScene scene(GetParam(), 1, 4);
    ASSERT_TRUE(scene.upgrade().complete);
    const db::Database& db = scene.db();

    // Fines in tenths, the same in both engines.
    EXPECT_EQ(table(db, QStringLiteral("SELECT AccNo, CAST(FineDue * 10 AS INTEGER), CAST(FineOutstanding * 10 AS INTEGER), "
                                       "UserName FROM ISSUES ORDER BY AccNo")),
              (QStringList{QStringLiteral("A1|25|25|ANNA"), QStringLiteral("A2|{null}|{null}|{null}"),
                           QStringLiteral("A3|0|0|BEN")}));
    // Counts the rows that break the rule, so 0 is the good result. Null is tested separately
    // because a comparison with Null is not true in SQL, and such a row would otherwise go
    // uncounted. The value true is bound as a parameter, which leaves its form to the database
    // driver.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM TYPEMEMBERS WHERE Promote IS NULL OR Promote <> MemberType "
                                            "OR Renew IS NULL OR Renew <> ? OR NoIssueAfter IS NOT NULL"),
                         {true})
                  .toInt(),
              0);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM TYPEPUBS WHERE Icon IS NULL OR Icon <> 3 OR GMD <> PubType "
                                            "OR GMDDescription <> Description OR NoIssueAfter IS NOT NULL"))
                  .toInt(),
              0);
    // An empty table would also give 0 offending rows above; this rules it out.
    EXPECT_GT(db::scalar(db, QStringLiteral("SELECT count(*) FROM TYPEPUBS")).toInt(), 0);
    // Only the codes are known from the data in use, so the names stay Null until someone enters
    // them.
    EXPECT_EQ(table(db, QStringLiteral("SELECT Locn, Name FROM LOCATIONS ORDER BY Locn")),
              (QStringList{QStringLiteral("BRANCH|{null}"), QStringLiteral("MAIN|{null}")}));
    EXPECT_EQ(table(db, QStringLiteral("SELECT Category FROM CATEGORIES ORDER BY Category")),
              (QStringList{QStringLiteral("Pupil"), QStringLiteral("Staff")}));
    // The CASE turns Debit into a word, since the engines need not return a yes/no value in the
    // same form. Each type starts its own document numbers at 100000.
    EXPECT_EQ(table(db, QStringLiteral("SELECT TrxType, Description, DocNumber, CASE WHEN Debit THEN 'debit' ELSE 'credit' END "
                                       "FROM RMTRXTYPES ORDER BY TrxType")),
              (QStringList{QStringLiteral("CASH|Payment|100000|credit"), QStringLiteral("FEES|Subscription Fees|100000|debit"),
                           QStringLiteral("FINES|Fines|100000|debit"), QStringLiteral("LEND|Lending Fees|100000|debit")}));
    const QSqlRecord global =
        db::rows(db, QStringLiteral("SELECT GMDDescription, OPACShowNotes, OverrideNoIssue FROM GLOBAL")).front();
    EXPECT_TRUE(global.value(0).toBool());
    EXPECT_TRUE(global.value(1).toBool());
    // OverrideNoIssue must stay unset, which is not the same as false.
    EXPECT_TRUE(global.value(2).isNull());
    // The upgrade takes the day from the scene's clock, so the expected date is that of startTime
    // and not the day on which the test runs.
    EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT StockTakeDate FROM WORKINGDAYS"))),
              UpgradeScene::startTime.date());
}

TEST_P(UpgradedData, EachPublisherBecomesOneNumberedAuthority)
{
    UpgradeScene scene(GetParam(), 1, 6);
    const db::Database& db = scene.db();
    // Set before the upgrade so that the numbers are predictable: three publishers take 120, 121
    // and 122, and the counter ends at 123, the next free one.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextARN = 120"));
    ASSERT_TRUE(scene.upgrade().complete);

    // One authority per distinct publisher, numbered from the counter on.
    std::map<QString, QString> arnOf;
    for (const QSqlRecord& a : db::rows(db, QStringLiteral("SELECT ARN, ARNValue FROM AUTHORITIES WHERE ARNType = 'PUBL'")))
        arnOf[a.value(1).toString()] = a.value(0).toString();
    std::set<QString> publishers, arns;
    // Splits the map into names and numbers. Comparing them as two sets leaves open which
    // publisher has which number; the subfield lines further down settle that.
    for (const auto& [publisher, arn] : arnOf) {
        publishers.insert(publisher);
        arns.insert(arn);
    }
    EXPECT_EQ(publishers, (std::set<QString>(catalogedPublishers().begin(), catalogedPublishers().end())));
    // Numbers are stored as text, filled with zeros to eight digits.
    EXPECT_EQ(arns, (std::set<QString>{QStringLiteral("00000120"), QStringLiteral("00000121"), QStringLiteral("00000122")}));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT NextARN FROM GLOBAL")).toInt(), 123);

    QStringList subfields;
    // arnOf runs in the order of the publishers' names, while the query sorts by ARN. The two
    // lists agree only if the numbers were given out in the order of the names.
    for (const auto& [publisher, arn] : arnOf)
        subfields << QStringLiteral("%1|c|0|%2").arg(arn, publisher);
    EXPECT_EQ(table(db, QStringLiteral("SELECT ARN, Item, ItemLevel, ARNValue FROM AUTHORITYMARC WHERE ARNType = 'PUBL' "
                                       "ORDER BY ARN")),
              subfields);

    // Each imprint links to its publisher's authority; blank, empty and
    // missing publishers link to none.
    for (const QSqlRecord& imprint :
         db::rows(db, QStringLiteral("SELECT BRN, Seg, CATValue, KeyValue FROM CAT WHERE MARC = '210' AND Item = 'c'"))) {
        const QString publisher = imprint.value(2).toString();
        SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\"").arg(imprint.value(0).toString(), imprint.value(1).toString(), publisher)
                         .toStdString());
        // toString() makes Null an empty string and trimmed() does the same to blanks, so one test
        // covers the missing, empty and blank publishers.
        if (publisher.trimmed().isEmpty())
            EXPECT_TRUE(imprint.value(3).isNull());
        else
            EXPECT_EQ(imprint.value(3).toString(), arnOf[publisher]);
    }
    EXPECT_EQ(table(db, QStringLiteral("SELECT Description FROM ARNTYPES WHERE ARNType = 'PUBL'")),
              QStringList{QStringLiteral("Publishers")});
    // The code table has to name the authority type for 210 c as well, the same subfield whose
    // imprints were linked above.
    EXPECT_EQ(table(db, QStringLiteral("SELECT ARNType FROM MARC WHERE MARC = '210' AND Item = 'c'")),
              QStringList{QStringLiteral("PUBL")});
}

// The MARC 21 tag of each UNIMARC tag, grouped by the UNIMARC tag's first
// digit; "430-436" stands for every tag of the range.
const char* const marc21Pairs[] = {
    "001 001", "002 035", "010 020", "011 022", "012 028", "020 015", "021 017", "022 086", "023 500", "024 500",
    "039 010", "040 030", "050 027", "071 028", "099 09X",
    "100 008", "101 041", "102 008", "105 008", "110 008", "120 007", "122 045", "123 034", "124 007",
    "200 245", "204 245", "205 250", "206 255", "207 362", "208 254", "210 260", "215 300", "225 490",
    "300 500", "302 500", "304 310", "306 546", "308 500", "309 547", "310 500", "312 508", "314 500", "315 500",
    "317 541", "320 580", "324 500", "326 507", "327 515", "329 500", "330 538", "332 500", "334 500", "336 500",
    "338 500", "340 502", "342 506", "344 538", "350 510", "352 530", "360 520", "362 555", "364 504", "365 505",
    "370 500", "380 500", "382 501", "383 500", "390 500", "391 59X",
    "410 760", "411 762", "421 770", "422 772", "423 777", "426 770", "430-436 780", "440-448 785", "451 775",
    "452 776", "453 767", "454 765", "456 787", "457 787", "458 787", "459 787", "461 787", "462 787", "463 773",
    "464 773", "465 773", "488 787",
    "500 240", "501 243", "503 240", "505 240", "510 246", "512-517 246", "520 247", "530 222", "531 210", "532 212",
    "540 246", "541 242",
    "600 650", "601 610", "602 600", "605 630", "606 650", "607 651", "626 753", "650 653", "660 043", "661 045",
    "675 080", "676 090", "680 050", "681 060",
    "700 100", "701 700", "702 700", "710 110", "711 710", "712 710", "720 100", "721 700", "722 700",
    "801 008", "802 008", "805 850",
    "946 596", "947 597", "948 598", "949 599", "984 594",
};

// Expands the pairs into one entry for each tag, so that a row of the code table can be looked up
// directly.
std::map<QString, QString> marc21Tags()
{
    std::map<QString, QString> tags;
    for (const char* pair : marc21Pairs) {
        const QStringList parts = QString::fromLatin1(pair).split(u' ');
        // Without a hyphen the split gives a single part, which is then both first and last, and
        // the loop below runs once.
        const QStringList range = parts[0].split(u'-');
        // "430-436 780" gives seven entries, 430 to 436, all with 780. The tag goes through a
        // number and back, so it is filled with zeros to three digits again: "001" becomes 1 and
        // then "001".
        for (int tag = range.first().toInt(); tag <= range.last().toInt(); ++tag)
            tags[QStringLiteral("%1").arg(tag, 3, 10, QLatin1Char('0'))] = parts[1];
    }
    return tags;
}

// The subfield codes that differ from the UNIMARC code ("*": every subfield).
struct SubfieldRule {
    // Tag and item are the UNIMARC side of the rule; code is the subfield expected in USItem.
    const char* tag;
    const char* item;
    const char* code;
};

// A subfield without a rule keeps its own letter. The rule for 200 h names the letter it has
// already, so it changes nothing.
const SubfieldRule subfieldRules[] = {
    {"204", "*", "h"}, {"210", "c", "b"}, {"210", "d", "c"}, {"200", "h", "h"}, {"200", "f", "c"}, {"676", "b", "a"},
};

TEST_P(UpgradedData, TheCodeTableCarriesTheMarc21Equivalents)
{
    // At 2.0 only the last step is left to run, the one that adds the MARC 21 columns.
    UpgradeScene scene(GetParam(), 2, 0);
    const db::Database& db = scene.db();
    // A code the library added itself: 999 is not among the pairs, so it shows what happens to a
    // tag without an equivalent.
    db::execute(db, QStringLiteral("INSERT INTO MARC (MARC, Item, Description) VALUES ('999', 'a', 'Local note')"));
    ASSERT_TRUE(scene.upgrade().complete);

    const std::map<QString, QString> tags = marc21Tags();
    // Guards the list above against a slip: 131 single tags and the ranges of 7, 9 and 6 make 153.
    // A tag entered twice would fall together in the map and lower the count.
    ASSERT_EQ(tags.size(), 153u);
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT MARC, Item, USMARC, USItem FROM MARC"))) {
        const QString tag = row.value(0).toString();
        const QString item = row.value(1).toString();
        SCOPED_TRACE((tag + u' ' + item).toStdString());
        const auto mapped = tags.find(tag);
        // A tag without an equivalent may hold Null or empty text here, as toString() gives the
        // same for both.
        if (mapped == tags.end()) {
            EXPECT_TRUE(row.value(2).toString().isEmpty());
        } else {
            EXPECT_EQ(row.value(2).toString(), mapped->second);
        }
        // Begins with the row's own letter and lets a matching rule replace it: 210 d becomes c,
        // any subfield of 204 becomes h, and 999 a stays a.
        QString code = item;
        for (const SubfieldRule& rule : subfieldRules)
            if (tag == QLatin1String(rule.tag) && (QLatin1String(rule.item) == QLatin1String("*") || item == QLatin1String(rule.item)))
                code = QLatin1String(rule.code);
        EXPECT_EQ(row.value(3).toString(), code);
    }
    // The loop checks only rows that exist, so it would not notice if 200 h were missing; this
    // asks for exactly one such row.
    EXPECT_EQ(table(db, QStringLiteral("SELECT USMARC, USItem FROM MARC WHERE MARC = '200' AND Item = 'h'")),
              QStringList{QStringLiteral("245|h")});
    // Stricter than the loop: the tag has to be Null and not merely empty, while the subfield
    // letter is still carried over.
    EXPECT_EQ(table(db, QStringLiteral("SELECT USMARC, USItem FROM MARC WHERE MARC = '999'")),
              QStringList{QStringLiteral("{null}|a")});
}

FOLIVAR_BOTH_ENGINES(UpgradedData);

} // namespace
