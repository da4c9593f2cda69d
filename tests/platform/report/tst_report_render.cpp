/*
 * Prints each report template to PDF from a demo library and reads the result back with
 * command-line tools: pdftotext for the words, pdftoppm and zbarimg for the bar codes. A table
 * pairs every template with a formula and a query for values that must appear on paper, and the
 * tests walk through that table. A second test class repeats the set-up on a day in May to look
 * for values cut short by narrow columns. The tools must be installed and found by name, or their
 * output is empty and the tests that use them fail.
 */
#include "newlibrary/demo_library.h"
#include "platform/clock/clock.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "platform/report/formula_builder.h"
#include "platform/report/report_error.h"
#include "platform/report/report_runner.h"
#include "report_fixture.h"
#include "shared/catalogue_upkeep.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace folivar;
using namespace folivar::report;
using folivar::test::TestDatabase;

namespace {

// Returns what the program wrote to standard output. A program that cannot be started, crashes or
// takes longer than a minute gives an empty text; an exit code other than zero is not looked at,
// so callers have to check the text itself.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QDate Today(2024, 2, 29);

// One template as a caller runs it on the demo library: the formula, and a
// query giving values that must appear in the printed text.
struct TemplateRun {
    const char* file;
    // An empty formula selects every row.
    QString formula;
    // An SQL query whose first column gives the expected texts. Some queries simply select a
    // literal, such as a heading or a formatted total.
    const char* keys;
};

class ReportRender : public ::testing::TestWithParam<db::Engine> {
protected:
    // The day is a parameter so that a derived class can run the same set-up on another date;
    // tests of this class itself use the default.
    explicit ReportRender(QDate day = Today) : today(day) {}

    const QDate today;  // the demo library's day, and the reports'
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    // Members are initialised in the order of their declaration. The clock reads today, and db
    // refers into fixture, so both of those have to stay above their users.
    FixedClock clock{QDateTime(today, QTime(10, 0))};
    QTemporaryDir out;

    void SetUp() override
    {
        // The clock comes first, because the rows added further down are stamped with clock.now().
        setClock(&clock);
        addDemoLibrary(db, DemoSize{}, today);
        // Runs after the demo rows are in, since it works from what the database holds. The rows
        // inserted below it come too late for this refresh.
        RefreshAllDerivedData(db);
        // What the demo leaves empty: a deleted copy, an interest, a routing list, budgets.
        const QString brn = first(QStringLiteral("SELECT min(BRN) FROM PUBS"));
        const QString acc = first(QStringLiteral("SELECT min(AccNo) FROM STOCK"));
        const QString member = first(QStringLiteral("SELECT min(MemberNo) FROM MEMBERS"));
        const QString second = first(QStringLiteral("SELECT max(MemberNo) FROM MEMBERS"));
        db::execute(db, QStringLiteral("INSERT INTO STOCKAUDIT (AccNo, BRN, BarCode, Shelf, StockTakeDate, Locn, Price) "
                                       "VALUES ('DEL/1', ?, 'DEL/1', '999 DEL', ?, 'MAIN', ?)"),
                    {brn, clock.now(), QVariant::fromValue(Money::fromUnits(100000))});
        // An aggregate without GROUP BY gives exactly one row, so one interest is inserted. Its
        // heading is one that the first title carries under MARC 700, which lets the report find a
        // title for the member.
        db::execute(db, QStringLiteral("INSERT INTO INTERESTS (MemberNo, ARNType, ARN, DateAdded) "
                                       "SELECT ?, 'PERS', min(KeyValue), ? FROM CAT WHERE BRN = ? AND MARC = '700'"),
                    {member, clock.now(), brn});
        // The copy with the lowest number joins the channel; runs() later finds it again by the
        // channel's name.
        db::execute(db, QStringLiteral("UPDATE STOCK SET Channel = 'SERIALS', ChannelStart = ? WHERE AccNo = ?"), {today, acc});
        db::execute(db, QStringLiteral("INSERT INTO MEMDISTRIBUTION (MemberNo, Channel, Priority, Days) VALUES (?, 'SERIALS', 1, 7)"),
                    {member});
        db::execute(db, QStringLiteral("INSERT INTO MEMDISTRIBUTION (MemberNo, Channel, Priority, Days) VALUES (?, 'SERIALS', 2, 5)"),
                    {second});
        // Two locations with the same amounts, so the expected figures can be told apart: a total
        // over both is 1200 + 1200, printed as 2,400.00, while a single location shows 1,200.00.
        for (const char* locn : {"MAIN", "BRANCH"})
            db::execute(db, QStringLiteral("INSERT INTO BUDGETS (PubType, Locn, Previous, PreviousExpend, Current, CurrentExpend) "
                                           "VALUES ('01', ?, 1000, 950, 1200, 310.5)"),
                        {QString::fromLatin1(locn)});
    }
    void TearDown() override { setClock(nullptr); }

    // The first column of the query's first row, as text.
    QString first(const QString& sql, const QVariantList& values = {}) { return db::scalar(db, sql, values).toString(); }

    // Trims the values because the printed text is searched for them, and blanks at the end of a
    // stored code would not be found there.
    QStringList keys(const char* sql)
    {
        QStringList result;
        for (const QSqlRecord& r : db::rows(db, QString::fromLatin1(sql)))
            result.append(r.value(0).toString().trimmed());
        return result;
    }

    // Needs the rows that SetUp adds, as it looks up members and copies to put into the formulas.
    // Many key queries take the lowest and the highest number, so both the start and the end of a
    // list must be printed. Those that name 2024-02-29 fit the default day only; the May test uses
    // just the file and the formula.
    std::vector<TemplateRun> runs()
    {
        // On the default day this is "2024,02,29". A year earlier there is no 29 February, so the
        // date below becomes "2023,02,28".
        const QString T = FormulaBuilder::dateArguments(today);
        const QString A = FormulaBuilder::dateArguments(today.addYears(-1));
        // These two conditions are shared by many entries. Further conditions are appended as
        // plain text, so each addition brings its own leading space and AND.
        const QString open = QStringLiteral("IsNull({ISSUES.DateReturned})");
        const QString sinceA = QStringLiteral("{ISSUES.DateIssued}>=DATE(") + A + u')';
        const QString member = first(QStringLiteral("SELECT min(MemberNo) FROM ISSUES"));
        const QString copy = first(QStringLiteral("SELECT min(AccNo) FROM ISSUES"));
        const QString channelCopy = first(QStringLiteral("SELECT AccNo FROM STOCK WHERE Channel = 'SERIALS'"));
        return {
            {"memalphalist.rpt", {}, "SELECT min(MemberNo) FROM MEMBERS UNION SELECT max(MemberNo) FROM MEMBERS"},
            {"members.rpt", {}, "SELECT min(MemberNo) FROM MEMBERS UNION SELECT max(MemberNo) FROM MEMBERS"},
            {"membersbytype.rpt", {}, "SELECT min(MemberNo) FROM MEMBERS UNION SELECT 'Junior'"},
            {"memberBarcodes.rpt", {}, "SELECT min(MemberNo) FROM MEMBERS"},
            {"brnnumericList.rpt", {}, "SELECT min(BRN) FROM PUBS UNION SELECT max(BRN) FROM PUBS"},
            {"brnalphalist.rpt", {}, "SELECT min(BRN) FROM PUBS UNION SELECT max(BRN) FROM PUBS"},
            {"brnbytype.rpt", {}, "SELECT min(BRN) FROM PUBS UNION SELECT 'Audio-visual material'"},
            {"I&RByMember.rpt", open + QStringLiteral(" and {MEMBERS.MemberNo} >='00000000'"),
             "SELECT min(AccNo) FROM ISSUES WHERE DateReturned IS NULL"},
            {"I&RByAccessionNumber.rpt", open, "SELECT min(AccNo) FROM ISSUES WHERE DateReturned IS NULL"},
            {"I&RByStockType.rpt", open + QStringLiteral(" AND {PUBS.PubType}='01'"),
             "SELECT min(AccNo) FROM ISSUES JOIN PUBS ON PUBS.BRN = ISSUES.BRN WHERE DateReturned IS NULL AND PubType = '01'"},
            {"I&ROverdue.rpt", open + QStringLiteral(" AND {ISSUES.DateDue}<=Date(") + T + u')',
             "SELECT min(AccNo) FROM ISSUES WHERE DateReturned IS NULL AND DateDue < '2024-02-29'"},
            {"I&ROverdueCat.rpt", open + QStringLiteral(" AND {ISSUES.DateDue}<=Today"),
             "SELECT min(AccNo) FROM ISSUES WHERE DateReturned IS NULL AND DateDue < '2024-02-29'"},
            {"Bespeaks.rpt", {}, "SELECT MemberNo FROM RESERVATIONS"},
            {"i&rfines.rpt", {}, "SELECT min(AccNo) FROM ISSUES WHERE FineDue > 0"},
            {"StockByAccNo.rpt", {}, "SELECT min(AccNo) FROM STOCK UNION SELECT max(AccNo) FROM STOCK"},
            {"StockByShelf.rpt", {}, "SELECT min(AccNo) FROM STOCK UNION SELECT max(AccNo) FROM STOCK"},
            {"SpineLabels.rpt", {}, "SELECT min(AccNo) FROM STOCK"},
            {"StockByStatus.rpt", {}, "SELECT min(AccNo) FROM STOCK UNION SELECT 'In stock'"},
            {"StockOvernight.rpt", QStringLiteral("{STOCK.Overnight}=true"), "SELECT min(AccNo) FROM STOCK WHERE OverNight = true"},
            {"StockbyLocation.rpt", {}, "SELECT min(AccNo) FROM STOCK UNION SELECT 'Seaside Branch'"},
            {"StockAuditbyLocation.rpt", QStringLiteral("{STOCKAUDIT.StockTakeDate}>= Date(") + T + u')', "SELECT 'DEL/1'"},
            {"StatsUsageByMember.rpt", sinceA, "SELECT 'Junior' UNION SELECT 'Adult'"},
            {"StatsUsageByPub.rpt", sinceA, "SELECT 'Books'"},
            {"StatsUsageByMemberPub.rpt", sinceA, "SELECT 'Adult' UNION SELECT 'Books'"},
            {"statshighusagebypub.rpt", sinceA, "SELECT 'Books'"},
            {"statshighusagebymember.rpt", sinceA + QStringLiteral("  AND {MEMBERS.MemberType}>='00'"), "SELECT 'Staff'"},
            {"StatsPubTypes.rpt", {}, "SELECT 'Books' UNION SELECT 'Serials'"},
            {"arns.rpt", QStringLiteral("{AUTHORITIES.ARNType}>='' AND {AUTHORITIES.ARNValue} >='A' AND {AUTHORITIES.ARNValue} <='zz' "),
             "SELECT min(ARN) FROM AUTHORITIES"},
            {"ARNsDetailed.rpt",
             QStringLiteral("{AUTHORITIES.ARNType}='PERS' AND {AUTHORITIES.ARNValue} >='A' AND {AUTHORITIES.ARNValue} <='zz' "),
             "SELECT min(ARN) FROM AUTHORITIES WHERE ARNType = 'PERS'"},
            {"graphpubtypes.rpt", {}, "SELECT 'Books' UNION SELECT 'Titles by publication type'"},
            {"graphloanpubtypes.rpt", sinceA, "SELECT 'Loans by member type' UNION SELECT 'Junior'"},
            {"StockPurchasesByType.rpt", QStringLiteral("{Stock.StockDate} >=DATE(") + A + u')', "SELECT min(AccNo) FROM STOCK"},
            {"StockPurchasesbyLocation.rpt", {}, "SELECT min(AccNo) FROM STOCK"},
            {"RMAuditTrail.rpt", {}, "SELECT 'Annual subscription' UNION SELECT 'Overdue fine'"},
            {"PubMarcs.rpt", {}, "SELECT 'Title proper' UNION SELECT 'Books'"},
            {"PubTypes.rpt", {}, "SELECT Description FROM TYPEPUBS"},
            {"MemberTypes.rpt", {}, "SELECT Description FROM TYPEMEMBERS"},
            {"Privileges.rpt", {}, "SELECT 'Audio-visual material' UNION SELECT 'Junior'"},
            {"MARCCodes.rpt", {}, "SELECT 'Title proper'"},
            {"Languages.rpt", {}, "SELECT 'Afrikaans'"},
            {"Holidays.rpt", {}, "SELECT 'Christmas Day' UNION SELECT 'Freedom Day'"},
            {"StockStatus.rpt", {}, "SELECT Description FROM STOCKSTATUS"},
            {"MemberStatement.rpt", QStringLiteral("{MEMBERS.MEMBERTYPE}>='01' "),
             "SELECT MemberNo FROM RMTRANSACTIONS WHERE TrxType = 'FEES' UNION SELECT 'Annual subscription'"},
            {"InterestsByMember.rpt", {}, "SELECT MemberNo FROM INTERESTS"},
            {"I&RMemberIssuesDetails.rpt",
             FormulaBuilder().part(QStringLiteral("{ISSUES.MemberNo}=")).text(member).part(QStringLiteral(" AND {ISSUES.DateIssued} >=date("))
                 .date(today.addYears(-1)).part(QStringLiteral(")")).formula(),
             "SELECT min(MemberNo) FROM ISSUES"},
            {"I&RAccNorIssuesDetails.rpt", FormulaBuilder().part(QStringLiteral("{ISSUES.AccNo}=")).text(copy).formula(),
             "SELECT min(AccNo) FROM ISSUES"},
            {"i&rletter.rpt", open + QStringLiteral(" AND {ISSUES.DateDue}<=Today"),
             "SELECT min(MemberNo) FROM ISSUES WHERE DateReturned IS NULL AND DateDue < '2024-02-29'"},
            {"DistributionList.rpt", FormulaBuilder().part(QStringLiteral("{STOCK.AccNo}=")).text(channelCopy).formula(),
             "SELECT MemberNo FROM MEMDISTRIBUTION"},
            {"BudgetsByCategory.rpt", {}, "SELECT 'Books' UNION SELECT 'Central Library' UNION SELECT '2,400.00'"},
            {"BudgetsByLocation.rpt", {}, "SELECT 'Seaside Branch' UNION SELECT '1,200.00'"},
        };
    }

    // Takes the same steps as a launch, but without a window: open the template, select and lay
    // out the rows, write the file. A ReportError from any step goes on to the caller.
    QString render(const TemplateRun& r)
    {
        const ReportTemplate t = openTemplate(test::sourceReportsFolder(), QStringLiteral("reports\\") + QString::fromLatin1(r.file));
        // The ampersand in names such as "I&RByMember.rpt" is replaced, giving
        // "I_RByMember.rpt.pdf", and all files go into the temporary folder.
        const QString pdf = out.filePath(QString::fromLatin1(r.file).replace(u'&', u'_') + QStringLiteral(".pdf"));
        writePdf(produceReport(db, t, r.formula), pdf);
        return pdf;
    }

    // The bar codes on the first page of a label sheet, as zbarimg reads them.
    QStringList decodeFirstPage(const QString& pdf)
    {
        // The name has no extension because pdftoppm, with -singlefile, adds ".png" itself; the
        // call to zbarimg below therefore adds it by hand.
        const QString image = pdf + QStringLiteral("-page1");
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                        pdf, image});
        QStringList codes = run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), image + QStringLiteral(".png")})
                                .split(u'\n', Qt::SkipEmptyParts);
        // The scanner reports codes in the order it finds them, not in the order of the sheet, so
        // both lists are sorted before they are compared.
        codes.sort();
        return codes;
    }

    // Works out from the database what the first page of labels should encode. The rows come from
    // selectRows without a formula, as for the printed sheet, so the first count rows are the ones
    // on page one.
    QStringList firstLabels(const char* file, const char* barcodeField, const char* fallbackField, int count)
    {
        const ReportTemplate t = openTemplate(test::sourceReportsFolder(), QStringLiteral("reports\\") + QString::fromLatin1(file));
        const int field = t.fieldIndex(QString::fromLatin1(barcodeField));
        const int fallback = t.fieldIndex(QString::fromLatin1(fallbackField));
        QStringList values;
        for (const ReportRow& row : selectRows(db, t, {})) {
            if (values.size() == count)
                break;
            // A row without a bar code is labelled with its fallback number instead. The text is
            // put in capitals because that is how the codes are expected to read back.
            values.append((row[field].toString().isEmpty() ? row[fallback] : row[field]).toString().toUpper());
        }
        values.sort();
        return values;
    }
};

} // namespace

TEST_P(ReportRender, EveryTemplatePrintsItsTitleAndRows)
{
    // Names are kept in small letters, since the table and the folder may write the same template
    // with different letter case.
    QSet<QString> seen;
    for (const TemplateRun& r : runs()) {
        SCOPED_TRACE(r.file);
        seen.insert(QString::fromLatin1(r.file).toLower());
        // Caught inside the loop, so a template that fails is reported and the remaining ones are
        // still tried.
        try {
            const QString pdf = render(r);
            // The final "-" sends the text to standard output, where run() collects it.
            const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            const QString title = openTemplate(test::sourceReportsFolder(), QStringLiteral("reports/") + QString::fromLatin1(r.file)).title;
            EXPECT_TRUE(text.contains(title)) << title.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("Folivar Demo Library")));
            const QStringList expected = keys(r.keys);
            // A query that finds nothing would let the loop below pass without checking anything.
            // An empty key would do the same, because every text contains the empty one.
            ASSERT_FALSE(expected.isEmpty());
            for (const QString& key : expected) {
                ASSERT_FALSE(key.isEmpty());
                EXPECT_TRUE(text.contains(key)) << "missing " << key.toStdString();
            }
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // A new template needs an entry in runs() and a higher number here. The count also notices a
    // template listed twice, while the loop below names any file in the folder that has no entry.
    EXPECT_EQ(seen.size(), 50);
    for (const QString& file : QDir(test::sourceReportsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files))
        EXPECT_TRUE(seen.contains(file.toLower())) << file.toStdString() << " is not rendered here";
}

TEST_P(ReportRender, TheLoanHistoryPrintsDatesInTheWindowsFormAndTheAddressWithoutEmptyParts)
{
    const QString member = first(QStringLiteral("SELECT min(MemberNo) FROM ISSUES"));
    // Leaves one filled address line, one empty and two Null, followed by a code, so that both
    // kinds of missing part are tested.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET Addr1 = 'Cape Town', Addr2 = '', Addr3 = NULL, Addr4 = NULL, "
                                   "AddrCode = '7009' WHERE MemberNo = ?"),
                {member});
    // The loan of 18 December 2023 falls within the year before 29 February 2024 that the formula
    // asks for. The due date has a day of one digit, which is needed for the check on leading
    // zeros.
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned) "
                                   "SELECT ?, min(AccNo), min(BRN), ?, ?, ? FROM STOCK"),
                {member, QDateTime(QDate(2023, 12, 18), QTime(10, 0)), QDate(2024, 1, 4),
                 QDateTime(QDate(2024, 1, 5), QTime(9, 0))});
    const QString pdf = render({"I&RMemberIssuesDetails.rpt",
                                FormulaBuilder()
                                    .part(QStringLiteral("{ISSUES.MemberNo}="))
                                    .text(member)
                                    .part(QStringLiteral(" AND {ISSUES.DateIssued} >=date("))
                                    .date(today.addYears(-1))
                                    .part(QStringLiteral(")"))
                                    .formula(),
                                ""});
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QRegularExpression date(QStringLiteral("\\b(\\d{1,2}) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4}\\b"));
    int dates = 0;
    // Looks at every date in the printed text. "04 Jan 2024" would be captured with the day "04"
    // and fail here, whereas the plain search for "4 Jan 2024" further down would accept it.
    for (auto it = date.globalMatch(text); it.hasNext(); ++dates) {
        const QRegularExpressionMatch printed = it.next();
        EXPECT_FALSE(printed.captured(1).startsWith(u'0')) << printed.captured(0).toStdString();
    }
    // Guards the loop above, which would pass without a single check if the text were empty.
    EXPECT_GT(dates, 3);
    EXPECT_TRUE(text.contains(QStringLiteral("18 Dec 2023"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4 Jan 2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cape Town"))) << text.toStdString();
    // Two commas with only blanks between them would mean that an empty part was printed. A comma
    // straight after the town would mean that a separator was written for the parts that are
    // missing.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral(",\\s*,|Cape Town,")))) << text.toStdString();
}

// Whether a column shows a name or a description, which may be cut with "…"
// when long; dates, amounts, numbers and codes must always be read whole, and
// so must a copy's status ("Not received"), which stands for a code.
bool showsNames(const ReportTemplate& t, const ColumnDef& column)
{
    static const QStringList names{QStringLiteral("ISBD"),      QStringLiteral("ARNValue"), QStringLiteral("Surname"),
                                   QStringLiteral("FirstNames"), QStringLiteral("Title"),    QStringLiteral("Description"),
                                   QStringLiteral("Name"),       QStringLiteral("Addr1"),    QStringLiteral("Addr2"),
                                   QStringLiteral("eMail"),      QStringLiteral("CATValue"), QStringLiteral("Notes")};
    // One name among the pieces is enough: a column that joins a name with a number counts as a
    // name column as a whole.
    for (const TextPiece& piece : column.value.pieces) {
        if (piece.kind != TextPiece::Kind::Field)
            continue;
        const ReportField& field = t.fields[piece.field];
        // Skipped before the list is consulted, since its last part, "Description", would
        // otherwise match.
        if (field.name.compare(QLatin1String("STOCKSTATUS.Description"), Qt::CaseInsensitive) == 0)
            continue;
        // The part after the first dot is compared, so "MEMBERS.Surname" is looked up as
        // "Surname". A piece with a format of its own is not excused, even if its field is in the
        // list.
        if (field.type == FieldType::Text && piece.format == Format::Auto
            && names.contains(field.name.section(u'.', 1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The demo library at the end of May, the month with the widest name: its
// loans fall due on the widest dates.
class ReportRenderInMay : public ReportRender {
protected:
    ReportRenderInMay() : ReportRender(QDate(2025, 5, 28)) {}
};

TEST_P(ReportRenderInMay, NoTemplateCutsADateAnAmountANumberOrACode)
{
    for (const TemplateRun& r : runs()) {
        const ReportTemplate t = openTemplate(test::sourceReportsFolder(), QStringLiteral("reports\\") + QString::fromLatin1(r.file));
        const ReportDocument document = produceReport(db, t, r.formula);
        // Remembers the columns already reported, so a narrow column gives one failure for each
        // template and not one for each row.
        QSet<int> told;
        // Laying out the report records each value that did not fit together with its column, so
        // no PDF has to be written and searched here.
        for (const CutValue& cut : document.cutValues) {
            const ColumnDef& column = t.columns[cut.column];
            if (showsNames(t, column) || told.contains(cut.column))
                continue;
            told.insert(cut.column);
            ADD_FAILURE() << r.file << ": column \"" << column.heading.toStdString() << "\" cuts \"" << cut.text.toStdString()
                          << "\"";
        }
    }
}

// The numbers 24 and 27 are the labels expected on the first page of each sheet. They must be
// changed together with the layout of the templates, or the two lists differ in length.
TEST_P(ReportRender, LabelBarCodesReadBackWithAScanner)
{
    const QString members = render({"memberBarcodes.rpt", {}, ""});
    EXPECT_EQ(decodeFirstPage(members), firstLabels("memberBarcodes.rpt", "MEMBERS.BarCode", "MEMBERS.MemberNo", 24));
    const QString spines = render({"SpineLabels.rpt", {}, ""});
    EXPECT_EQ(decodeFirstPage(spines), firstLabels("SpineLabels.rpt", "STOCK.BarCode", "STOCK.AccNo", 27));
}

// The derived class needs a line of its own, because values given to one test class do not reach
// the tests of another, even one derived from it.
FOLIVAR_BOTH_ENGINES(ReportRender);
FOLIVAR_BOTH_ENGINES(ReportRenderInMay);
