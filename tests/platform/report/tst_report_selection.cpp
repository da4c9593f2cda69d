/*
 * Runs selection formulas, written as the program's callers build them, through report templates
 * against a filled test database and compares the rows that come back with known keys. A table
 * pairs each template and formula with its expected rows; the fixture opens the template, selects,
 * and reduces every row to a sortable text key. The remaining tests take one members template and
 * check what a formula may not do: reach SQL outside its values, use a column the template does
 * not read, or nest too deeply. Each test gets its own database for the engine under test and a
 * fixed clock, both of which must be in place before a formula is run.
 */
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/report/formula_builder.h"
#include "platform/report/report_error.h"
#include "platform/report/report_runner.h"
#include "report_fixture.h"
#include "support/test_database.h"

#include <gtest/gtest.h>


using namespace folivar;
using namespace folivar::report;
using folivar::test::TestDatabase;

namespace {

// The dates the callers build into their formulas, under the fixture's clock.
const QDate Today(2024, 2, 29);
// Holds only what goes between the brackets, so each formula supplies its own "DATE(" and ")".
// Today must stay above these strings, because namespace-scope objects in one source file are
// initialised in order of definition.
const QString T = FormulaBuilder::dateArguments(Today);
// 2023 has no 29 February, so addYears falls back to the last day of that month.
const QString A = FormulaBuilder::dateArguments(Today.addYears(-1));  // 28 February 2023
const QString S = FormulaBuilder::dateArguments(QDate(2024, 2, 15));  // the stock-take date

// One case of the table. The caller serves only as a label in failure traces. Because keys() sorts
// its result and the comparison is exact, expected must be in QString's code-unit order ("-0001"
// before "00000001", digits before letters, "~" last) and must repeat a key once for every row
// that yields it, as in "01", "01", "02".
struct Selection {
    const char* caller;
    QString templatePath;
    QString formula;
    QString key;           // the fields that name a selected row, joined by "/"
    QStringList expected;  // sorted
};

QString authorities(const char* type)
{
    return QStringLiteral("{AUTHORITIES.ARNType}%1 AND {AUTHORITIES.ARNValue} >='A' AND {AUTHORITIES.ARNValue} <='zz' ")
        .arg(QLatin1String(type));
}

QString shelves(const QString& rest = {})
{
    return QStringLiteral("{STOCK.Shelf}>='0' AND {STOCK.Shelf}<='zzzz'") + rest;
}

// Kept free of leading and trailing blanks; callers append further conditions that begin with
// their own " and ".
const QString OpenLoans = QStringLiteral("IsNull({ISSUES.DateReturned})");
// Loans issued on or after A, written in the format keys() gives to date-times. The first falls on
// the boundary day itself, 28 February 2023, so a comparison that excluded the day would lose it.
const QStringList LoansSinceA{QStringLiteral("2023-02-28 09:00"), QStringLiteral("2023-12-01 09:00"), QStringLiteral("2024-01-10 09:00"),
                              QStringLiteral("2024-02-01 10:00"), QStringLiteral("2024-02-10 09:00"), QStringLiteral("2024-02-20 11:00"),
                              QStringLiteral("2024-02-25 09:00"), QStringLiteral("2024-02-26 09:00"), QStringLiteral("2024-02-28 12:00"),
                              QStringLiteral("2024-02-29 18:00")};

// The five members of the fixture. Later tests rely on the same number, both for a condition that
// is true of everyone and for the final count of the table.
const QStringList AllMembers{QStringLiteral("-0001"), QStringLiteral("00000001"), QStringLiteral("00000002"),
                              QStringLiteral("00000003"), QStringLiteral("00000006")};
const QStringList AllTitles{QStringLiteral("00000001"), QStringLiteral("00000002"), QStringLiteral("00000003")};
// Includes an accession number with an apostrophe and ones with a slash, so keys with such
// characters pass through the selection and the comparison too.
const QStringList AllCopies{QStringLiteral("24/00001"), QStringLiteral("24/00002"), QStringLiteral("24/00003"),
                            QStringLiteral("A/5"), QStringLiteral("O'Brien/1"), QStringLiteral("~99")};

// Takes the list by value, so removing entries leaves the shared constant as it was. Every
// occurrence of an entry goes, not just the first.
QStringList without(QStringList list, const QStringList& gone)
{
    for (const QString& g : gone)
        list.removeAll(g);
    return list;
}

// Builds the whole table on each call. Cases with an empty formula expect whatever the template
// selects without a condition. Paths deliberately appear with both kinds of slash and in differing
// letter case, and column names vary in case as well, so opening a template and resolving a column
// must cope with all these spellings.
std::vector<Selection> selections()
{
    const QString issuedSinceA = QStringLiteral("{ISSUES.DateIssued}>=DATE(") + A + u')';
    // Begins with " AND" because it is appended to a condition on the member. It keeps loans due
    // up to and including Today that have not been returned.
    const QString possessionsDate = FormulaBuilder().part(QStringLiteral(" AND {ISSUES.DateDue}<=DATE(")).date(Today)
                                        .part(QStringLiteral(") AND isnull({ISSUES.DateReturned})")).formula();
    // A window from 29 January 2024 to Today, both ends included, appended to a member condition
    // in the two interests cases.
    const QString interestsDates = QStringLiteral(" AND {PUBS.CATDate} >=DATE(2024,01,29) AND {PUBS.CATDate} <=DATE(") + T + u')';
    // Some cases check each other. 5.4 passes the date as arguments and 5.5 uses the word Today,
    // yet both expect the same three loans, which holds only while the clock agrees with the
    // constant Today. 7.5 adds a condition on the member type to the loans of 7.1 and loses two of
    // the ten. No case expects an empty list, so a selection that finds nothing fails.
    return {
        {"3.1", "reports\\memalphalist.rpt", {}, "MEMBERS.MemberNo", AllMembers},
        {"3.2", "reports\\members.rpt", {}, "MEMBERS.MemberNo", AllMembers},
        {"3.3", "reports\\membersbytype.rpt", {}, "MEMBERS.MemberNo", AllMembers},
        {"3.4", "reports\\memberBarcodes.rpt", {}, "MEMBERS.MemberNo", AllMembers},
        // Columns the templates read only to join their tables.
        {"general, by join column", "reports\\members.rpt", QStringLiteral("{MEMBERS.MemberType}='A'"), "MEMBERS.MemberNo",
         {"-0001", "00000001", "00000002"}},
        {"general, by join column", "reports\\memalphalist.rpt", QStringLiteral("{MEMBERS.MemberType}='A'"), "MEMBERS.MemberNo",
         {"-0001", "00000001", "00000002"}},
        {"general, by the joined table's column", "reports\\members.rpt",
         QStringLiteral("{TYPEMEMBERS.MemberType}='J' OR {TYPEMEMSTATUS.StatusType}='x'"), "MEMBERS.MemberNo", {"00000003"}},
        {"4.1", "reports\\brnnumericList.rpt", {}, "PUBS.BRN", AllTitles},
        {"4.2", "reports\\brnalphalist.rpt", {}, "PUBS.BRN", AllTitles},
        {"4.3", "reports\\brnbytype.rpt", {}, "PUBS.BRN", AllTitles},
        {"5.1", "reports\\I&RByMember.rpt", OpenLoans + QStringLiteral(" and {MEMBERS.MemberNo} >='00000000'"), "ISSUES.AccNo",
         {"24/00001", "L2", "L3", "O'Brien/1"}},
        {"5.2", "reports\\I&RByAccessionNumber.rpt", OpenLoans, "ISSUES.AccNo", {"24/00001", "L2", "L3", "L6", "L9", "O'Brien/1"}},
        {"5.3", "reports\\I&RByStockType.rpt", OpenLoans + QStringLiteral(" AND {PUBS.PubType}='01'"), "ISSUES.AccNo",
         {"24/00001", "L3", "L6", "O'Brien/1"}},
        {"5.4", "reports\\I&ROverdue.rpt", OpenLoans + QStringLiteral(" AND {ISSUES.DateDue}<=Date(") + T + u')', "ISSUES.AccNo",
         {"24/00001", "L2", "L6"}},
        {"5.5", "reports\\I&ROverdueCat.rpt", OpenLoans + QStringLiteral(" AND {ISSUES.DateDue}<=Today"), "ISSUES.AccNo",
         {"24/00001", "L2", "L6"}},
        {"5.6", "reports\\Bespeaks.rpt", {}, "RESERVATIONS.MemberNo", {"00000002", "00000003"}},
        {"5.7", "reports\\i&rfines.rpt", QStringLiteral("({ISSUES.FineDue}<>0) AND Isnull({ISSUES.FinePaid})"), "ISSUES.AccNo", {"L4"}},
        {"6.1", "reports\\StockByAccNo.rpt", QStringLiteral("{STOCK.AccNo}>='0' AND {STOCK.AccNo}<='zzzz'"), "STOCK.AccNo",
         {"24/00001", "24/00002", "24/00003", "A/5", "O'Brien/1"}},
        {"6.2", "reports\\StockByShelf.rpt", shelves(), "STOCK.AccNo", {"24/00001", "24/00002", "O'Brien/1", "~99"}},
        {"6.3", "reports\\StockByShelf.rpt", shelves(QStringLiteral(" AND {STOCK.StockTakeDate} >= Date(") + S + u')'), "STOCK.AccNo",
         {"24/00002", "O'Brien/1"}},
        {"6.4", "reports\\StockByShelf.rpt", shelves(QStringLiteral(" AND {STOCK.StockTakeDate} < Date(") + S + u')'), "STOCK.AccNo",
         {"24/00001", "~99"}},
        {"6.5", "reports\\SpineLabels.rpt", QStringLiteral("{STOCK.StockDate}=Today"), "STOCK.AccNo", {"24/00001"}},
        {"6.6", "reports\\StockByStatus.rpt", {}, "STOCK.AccNo", {"24/00001", "24/00002", "24/00003", "A/5", "O'Brien/1", "~99"}},
        {"6.8", "reports\\StockbyLocation.rpt", {}, "STOCK.AccNo", AllCopies},
        {"6.7", "reports\\StockOvernight.rpt", QStringLiteral("{STOCK.Overnight}=true"), "STOCK.AccNo", {"24/00001", "~99"}},
        {"6.9", "reports\\StockAuditbyLocation.rpt", QStringLiteral("{STOCKAUDIT.StockTakeDate}>= Date(") + T + u')',
         "STOCKAUDIT.AccNo", {"23/00007", "23/00009"}},
        {"7.1", "reports\\StatsUsageByMember.rpt", issuedSinceA, "ISSUES.DateIssued", LoansSinceA},
        {"7.2", "reports\\StatsUsageByPub.rpt", issuedSinceA, "ISSUES.DateIssued", LoansSinceA},
        {"7.3", "reports\\StatsUsageByMemberPub.rpt", issuedSinceA, "ISSUES.DateIssued", LoansSinceA},
        {"7.4", "reports\\statshighusagebypub.rpt", issuedSinceA, "ISSUES.DateIssued", LoansSinceA},
        {"7.5", "reports\\statshighusagebymember.rpt", issuedSinceA + QStringLiteral("  AND {MEMBERS.MemberType}>='00'"),
         "ISSUES.DateIssued", without(LoansSinceA, {QStringLiteral("2024-02-25 09:00"), QStringLiteral("2024-02-26 09:00")})},
        {"7.6", "reports\\StatsPubTypes.rpt", {}, "PUBS.BRN/STOCK.AccNo",
         {"00000001/24/00001", "00000001/~99", "00000002/24/00002", "00000002/A/5", "00000003/24/00003", "00000003/O'Brien/1"}},
        {"9.1", "reports\\arns.rpt", authorities(">=''"), "AUTHORITIES.ARN", {"00000001", "00000002", "00000005", "00000007", "00000008"}},
        {"9.2", "reports\\ARNsDetailed.rpt", authorities(">=''"), "AUTHORITIES.ARN",
         {"00000001", "00000002", "00000005", "00000007", "00000008"}},
        {"9.3", "reports\\arns.rpt", authorities("='PERS'"), "AUTHORITIES.ARN", {"00000001", "00000002"}},
        {"9.4", "reports\\arns.rpt", authorities("='SUBJ'"), "AUTHORITIES.ARN", {"00000005"}},
        {"9.5", "reports\\arns.rpt", authorities("='SERI'"), "AUTHORITIES.ARN", {"00000007"}},
        {"9.6", "reports\\arns.rpt", authorities("='PUBL'"), "AUTHORITIES.ARN", {"00000008"}},
        {"9.7", "reports\\arnsdetailed.rpt", authorities("='PERS'"), "AUTHORITIES.ARN", {"00000001", "00000002"}},
        {"9.8", "reports\\arnsdetailed.rpt", authorities("='SUBJ'"), "AUTHORITIES.ARN", {"00000005"}},
        {"9.9", "reports\\arnsdetailed.rpt", authorities("='SERI'"), "AUTHORITIES.ARN", {"00000007"}},
        {"9.10", "reports\\arnsdetailed.rpt", authorities("='PUBL'"), "AUTHORITIES.ARN", {"00000008"}},
        {"10.1", "reports\\graphpubtypes.rpt", {}, "PUBS.PubType", {"01", "01", "02"}},
        {"10.2", "reports\\graphloanpubtypes.rpt", issuedSinceA, "ISSUES.DateIssued", LoansSinceA},
        {"11.1", "reports\\StockPurchasesByType.rpt", QStringLiteral("{Stock.StockDate} >=DATE(") + A + u')', "STOCK.AccNo",
         {"24/00001", "24/00002", "O'Brien/1", "~99"}},
        {"11.2", "reports\\StockPurchasesbyLocation.rpt", {}, "STOCK.AccNo", AllCopies},
        {"12.3", "reports\\RMAuditTrail.rpt",
         QStringLiteral("{RMTransactions.DocDate} >=DATE(") + T + QStringLiteral(") AND {RMTransactions.DocDate} <=DATE(") + T + u')',
         "RMTRANSACTIONS.TrxType/RMTRANSACTIONS.DocNumber", {"CASH/1", "FINES/2", "WAIV/1"}},
        {"members, statement", "reports\\MemberStatement.rpt", QStringLiteral("{MEMBERS.MEMBERNo}='00000001'"),
         "RMTRANSACTIONS.TrxType/RMTRANSACTIONS.DocNumber", {"CASH/1", "FINES/2", "WAIV/1"}},
        {"members, all statements", "reports\\MemberStatement.rpt", QStringLiteral("{MEMBERS.MEMBERTYPE}>='01' "),
         "RMTRANSACTIONS.TrxType/RMTRANSACTIONS.DocNumber", {"CASH/1", "CASH/4", "FEES/3", "FINES/2", "WAIV/1"}},
        {"fines, receipt", "reports\\MemberStatement.rpt", QStringLiteral("{MEMBERS.FineReceiptNo} = '17'"),
         "RMTRANSACTIONS.TrxType/RMTRANSACTIONS.DocNumber", {"CASH/1", "WAIV/1"}},
        {"fines, member", "reports\\MemberStatement.rpt", QStringLiteral("{MEMBERS.MemberNo}='00000002'"),
         "RMTRANSACTIONS.TrxType/RMTRANSACTIONS.DocNumber", {"CASH/4", "FEES/3"}},
        {"interests, member", "reports\\InterestsByMember.rpt", QStringLiteral("{MEMBERS.MEMBERNo}='00000001'") + interestsDates,
         "MEMBERS.MemberNo/PUBS.BRN", {"00000001/00000001"}},
        {"interests, all", "reports\\InterestsByMember.rpt", QStringLiteral("{MEMBERS.MEMBERTYPE}>='01'") + interestsDates,
         "MEMBERS.MemberNo/PUBS.BRN", {"00000001/00000001", "00000003/00000002"}},
        {"loan history, member", "reports/I&RMemberIssuesDetails.rpt",
         QStringLiteral("{ISSUES.MemberNo}='00000001' AND {ISSUES.DateIssued} >=date(2024,02,01)"), "ISSUES.AccNo", {"24/00001", "L2"}},
        {"loan history, item", "reports\\i&raccnorissuesdetails.rpt",
         FormulaBuilder().part(QStringLiteral("{ISSUES.AccNo} = ")).text(QStringLiteral("BC1"))
             .part(QStringLiteral(" OR {STOCK.BarCode} = ")).text(QStringLiteral("BC1")).formula(),
         "ISSUES.DateIssued", {"2023-12-01 09:00", "2024-02-01 10:00"}},
        {"loan history, apostrophe", "reports\\i&raccnorissuesdetails.rpt",
         FormulaBuilder().part(QStringLiteral("{ISSUES.AccNo} = ")).text(QStringLiteral("QUOTE'1"))
             .part(QStringLiteral(" OR {STOCK.BarCode} = ")).text(QStringLiteral("QUOTE'1")).formula(),
         "ISSUES.AccNo", {"O'Brien/1"}},
        {"stock, history", "reports/I&RAccNorIssuesDetails.rpt",
         FormulaBuilder().part(QStringLiteral("{ISSUES.AccNo}=")).text(QStringLiteral("24/00001")).formula(), "ISSUES.DateIssued",
         {"2023-12-01 09:00", "2024-02-01 10:00"}},
        {"stock, distribute", "reports\\DistributionList.rpt",
         FormulaBuilder().part(QStringLiteral("{STOCK.AccNo}=")).text(QStringLiteral("24/00001")).formula(),
         "MEMDISTRIBUTION.MemberNo", {"00000001", "00000002"}},
        {"budgets, by type", "reports\\BudgetsByCategory.rpt", {}, "BUDGETS.PubType/BUDGETS.Locn", {"01/MAIN", "02/BRANCH"}},
        {"budgets, by location", "reports\\BudgetsByLocation.rpt", {}, "BUDGETS.Locn", {"BRANCH", "MAIN"}},
        {"parameters, member types", "reports\\MemberTypes.rpt", {}, "TYPEMEMBERS.MemberType", {"A", "J", "S", "STF"}},
        {"parameters, stock statuses", "reports\\StockStatus.rpt", {}, "STOCKSTATUS.Status", {"0", "9"}},
        {"groups, letters", "reports/i&rletter.rpt",
         FormulaBuilder().part(QStringLiteral("{MEMBERS.MemberType}=")).text(QStringLiteral("A")).part(possessionsDate).formula(),
         "ISSUES.AccNo", {"24/00001", "L2", "L6"}},
        {"groups, overdue", "reports/i&rbyMember.rpt",
         FormulaBuilder().part(QStringLiteral("{MEMBERS.MemberType}=")).text(QStringLiteral("A"))
             .part(QStringLiteral("AND {MEMBERS.Category} = ")).text(QStringLiteral("Staff")).part(possessionsDate).formula(),
         "ISSUES.AccNo", {"24/00001", "L2", "L6"}},
        {"groups, overdue without a category", "reports/i&rbyMember.rpt",
         FormulaBuilder().part(QStringLiteral("{MEMBERS.MemberType}=")).text(QStringLiteral("A"))
             .part(QStringLiteral("AND {MEMBERS.Category} = ")).text(QString())
             .part(QStringLiteral(" AND {ISSUES.DateDue}<=DATE(2024,03,15) AND isnull({ISSUES.DateReturned})")).formula(),
         "ISSUES.AccNo", {"L3"}},
    };
}

// The parameter picks the engine, and the database is created with the test object, before SetUp
// runs. Googletest makes a new object for every test, so nothing a test does to the data carries
// over to another.
class ReportSelection : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    FixedClock clock{test::fixtureNow()};

    void SetUp() override
    {
        // The clock is passed by address and lives in this object, so TearDown has to replace it
        // before the object is destroyed; otherwise the pointer would dangle into the next test.
        setClock(&clock);
        test::fillReportFixture(fixture.db());
    }
    void TearDown() override { setClock(nullptr); }

    // Opens the template, finds the key's columns, selects the rows and returns one joined key for
    // each, sorted. Errors from the template or the formula are not caught here but reach the
    // caller as exceptions.
    QStringList keys(const QString& templatePath, const QString& formula, const QString& key)
    {
        const ReportTemplate t = openTemplate(test::sourceReportsFolder(), templatePath);
        // Column positions are looked up once, in the order the key names them, and reused for
        // every row. The split is on "/", so only the column names must be free of it; values may
        // contain it, as in "00000001/24/00001", which is a BRN joined to an accession number.
        QList<int> fields;
        for (const QString& name : key.split(u'/')) {
            fields.append(t.fieldIndex(name));
            EXPECT_GE(fields.last(), 0) << name.toStdString() << " is not a field of " << templatePath.toStdString();
            // EXPECT_GE records the failure but does not stop the function, so this return is what
            // prevents a negative index from being used on a row below.
            if (fields.last() < 0)
                return {};
        }
        QStringList result;
        for (const ReportRow& row : selectRows(fixture.db(), t, formula)) {
            QStringList parts;
            for (int f : fields) {
                const QVariant& v = row[f];
                // Date-times get a fixed-width format down to the minute, so that sorting the text
                // also sorts by time and seconds play no part in the comparison. Other values use
                // their ordinary text form.
                parts.append(v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                                                        : v.toString());
            }
            result.append(parts.join(u'/'));
        }
        // Row order is not under test, so sorting makes the comparison independent of it.
        // Duplicates stay, so a join that returns a row twice still shows up as a difference.
        result.sort();
        return result;
    }
};

} // namespace

// All cases run against the one database filled in SetUp, so they must only read from it.
TEST_P(ReportSelection, EveryCallersFormulaSelectsItsRows)
{
    for (const Selection& s : selections()) {
        // Lasts for one pass of the loop, so failures raised inside keys() are also labelled with
        // the caller and its formula.
        SCOPED_TRACE(std::string(s.caller) + ": " + s.formula.toStdString());
        // Catching inside the loop turns a refused formula into a failure of that case alone and
        // lets the remaining cases run.
        try {
            EXPECT_EQ(keys(s.templatePath, s.formula, s.key), s.expected);
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Covers three outcomes: quoted text that resembles SQL is compared as plain text, anything
// outside the formula language is refused, and the table is intact afterwards.
TEST_P(ReportSelection, AFormulaReachesNoSqlBeyondItsBoundValues)
{
    const ReportTemplate members = openTemplate(test::sourceReportsFolder(), QStringLiteral("reports\\members.rpt"));
    // Quoted text stays one value, however it is written.
    EXPECT_TRUE(selectRows(fixture.db(), members, QStringLiteral("{MEMBERS.MemberNo}='x'' OR ''1''=''1'")).empty());
    // Shows that a doubled quote is read as a single one: the literal stands for O'Neill and finds
    // exactly one member. The empty results around it would not prove that, since a misread value
    // could also match nothing.
    EXPECT_EQ(selectRows(fixture.db(), members, QStringLiteral("{MEMBERS.Surname}='O''Neill'")).size(), 1u);
    // The same rule for text given to the builder, which receives the quote undoubled. The whole
    // string has to arrive as one surname, which no member has; were the quote to end the value,
    // the rest would be read as a second condition.
    EXPECT_TRUE(selectRows(fixture.db(), members, FormulaBuilder().part(QStringLiteral("{MEMBERS.Surname}="))
                                                      .text(QStringLiteral("x' OR MEMBERS.MemberNo <> '")).formula()).empty());
    // Several entries start with a complete, valid comparison, such as {MEMBERS.MemberNo}='1', so
    // a parser that stopped there and ignored what follows would fail this test. Others put a
    // subquery, an operator, a call or a comment where the language has no place for it, or name a
    // column of another table.
    for (const char* hostile : {
             "{MEMBERS.MemberNo}='1'; DROP TABLE MEMBERS",
             "{MEMBERS.MemberNo} = (SELECT MemberNo FROM MEMBERS)",
             "{MEMBERS.MemberNo}='1' -- ",
             "{GLOBAL.OverrideNoIssue} >= ''",
             "{ISSUES.AccNo} = 'x'",
             "{MEMBERS.MemberNo} LIKE '%'",
             "{MEMBERS.MemberNo}=1 OR sleep(5)",
             "{MEMBERS.MemberNo /* */}='1'",
         }) {
        // The type matters: an exception of another class, such as one coming from the database
        // layer, would fail the check, because the formula must be refused as a report error.
        EXPECT_THROW(selectRows(fixture.db(), members, QString::fromLatin1(hostile)), ReportError) << hostile;
    }
    // Counts with direct SQL rather than through a report, so the result does not depend on the
    // code being tested.
    EXPECT_EQ(db::scalar(fixture.db(), QStringLiteral("SELECT count(*) FROM MEMBERS")).toInt(), 5);
}

// The first condition uses MemberType, which the table of callers also filters on with this
// template, so the refusal has to single out the second column.
TEST_P(ReportSelection, AConditionIsToldWhichColumnTheTemplateDoesNotRead)
{
    const ReportTemplate members = openTemplate(test::sourceReportsFolder(), QStringLiteral("reports\\members.rpt"));
    try {
        selectRows(fixture.db(), members, QStringLiteral("{MEMBERS.MemberType}='A' AND {MEMBERS.Phone}='x'"));
        // Reached only if nothing was thrown; without it the test would pass silently when the
        // column is accepted.
        ADD_FAILURE() << "a column the template does not read was accepted";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The template does not name the column {MEMBERS.Phone}, so the condition cannot use it."));
    }
}

// A chain of `terms` conditions on members, joined by `op`; every term but the
// last matches no member.
QString longChain(int terms, const char* op)
{
    QStringList parts;
    // Starts at 1 to leave room for the matching term: 90 terms are none1 to none89 plus the real
    // member number.
    for (int i = 1; i < terms; ++i)
        parts.append(QStringLiteral("{MEMBERS.MemberNo}='none%1'").arg(i));
    // The match comes last, so an OR chain that was cut short anywhere would select nobody instead
    // of one member. The joining text must bring its own blanks, as in " OR ".
    parts.append(QStringLiteral("{MEMBERS.MemberNo}='00000001'"));
    return parts.join(QLatin1String(op));
}

// `levels` brackets, alternately OR and AND around the next, each holding a
// date comparison (the longest condition a term compiles to); selects the
// member 00000001 only.
QString deepBrackets(int levels)
{
    QString formula = QStringLiteral("{MEMBERS.MemberNo}='00000001'");
    // Even passes add an OR that lets in members who joined on 1 January 1990, and odd passes add
    // an AND that shuts them out again. With 12 levels the outermost is an AND, so only the
    // innermost condition decides, provided member 00000001 did not join on that date.
    for (int i = 0; i < levels; ++i) {
        // The IsNull arm is needed because comparing a null date with <> is not true in SQL, which
        // would drop a member without a join date at the first AND.
        formula = i % 2 ? QStringLiteral("({MEMBERS.JoinDate} <> Date(1990,1,1) OR IsNull({MEMBERS.JoinDate})) AND %1").arg(formula)
                        : QStringLiteral("({MEMBERS.JoinDate} = Date(1990,1,1) OR %1)").arg(formula);
        // This pair encloses the whole level. The OR form already has its own brackets, so an OR
        // level puts the previous text two brackets deeper and an AND level one.
        formula = u'(' + formula + u')';
    }
    return formula;
}

// A long flat chain must run whatever its length here, while nesting has a limit: 12 levels are
// accepted and 13 refused. A change to the limit or to how depth is counted has to keep that
// border or move both numbers.
TEST_P(ReportSelection, LongAndDeepConditionsRunOrAreRefusedAsFormulas)
{
    const ReportTemplate members = openTemplate(test::sourceReportsFolder(), QStringLiteral("reports\\members.rpt"));
    for (int terms : {90, 2000}) {
        SCOPED_TRACE(terms);
        EXPECT_EQ(selectRows(fixture.db(), members, longChain(terms, " OR ")).size(), 1u);
        // No member number can equal all the terms at once, so the AND chain is false for everyone
        // and NOT turns it into all five members. This also sends the long chain through a negated
        // bracket.
        EXPECT_EQ(selectRows(fixture.db(), members, QStringLiteral("NOT (") + longChain(terms, " AND ") + u')').size(), 5u);
    }
    EXPECT_EQ(selectRows(fixture.db(), members, deepBrackets(12)).size(), 1u);
    try {
        selectRows(fixture.db(), members, deepBrackets(13));
        ADD_FAILURE() << "nesting past the limit was accepted";
    } catch (const ReportError& e) {
        // Checking the kind separates a refusal of the formula from a report error raised for some
        // other reason, such as a failed query.
        EXPECT_EQ(e.kind(), ReportError::Kind::Formula) << e.what();
    }
}

// Value-parameterised tests run only once they are instantiated; this supplies the engines that
// GetParam() hands to the fixture.
FOLIVAR_BOTH_ENGINES(ReportSelection);
