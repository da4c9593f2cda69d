/*
 * Exercises the report templates from text to printed value: the schema lookup, the parser, the
 * search for a template file and the formatting of dates. Parser tests build a template in memory
 * through templateText and look at the parsed fields or at the ReportError thrown. Location tests
 * work on real files, either the source reports folder or a temporary program folder filled with
 * good and bad candidates. Refused templates are expected to surface as a ReportError of kind
 * Template, so the tests catch that type and check its kind or its text.
 */
#include "platform/report/report_error.h"
#include "platform/report/report_runner.h"
#include "platform/report/schema_catalogue.h"
#include "platform/report/template_locator.h"
#include "platform/report/template_parser.h"
#include "platform/report/report_values.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace folivar::report;
using folivar::test::sourceReportsFolder;

namespace {

QString templateText(const QString& body)
{
    return QStringLiteral("folivar-report 1\n") + body;
}

// The assertion returns from this helper alone; a calling test would carry on after a failed open.
// The file is closed when f goes out of scope, so the content is on disk before the caller reads
// it.
void write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// Mixed spellings such as "issues" with "datedue" must find the same columns as the schema's own
// spelling, because templates are written in either.
TEST(SchemaCatalogueTest, KnowsTheColumnsAndWhatTheyHold)
{
    const SchemaCatalogue& schema = SchemaCatalogue::instance();
    const struct {
        const char* table;
        const char* column;
        FieldType type;
    } columns[] = {
        {"ISSUES", "DateReturned", FieldType::DateTime}, {"issues", "datedue", FieldType::Date},
        {"ISSUES", "FineDue", FieldType::Money},         {"STOCK", "overnight", FieldType::YesNo},
        {"STOCK", "IssueStatus", FieldType::Number},     {"MEMBERS", "Category", FieldType::Text},
        {"ISSUES", "User", FieldType::Text},             {"BUDGETS", "Current", FieldType::Money},
    };
    for (const auto& c : columns) {
        const auto found = schema.column(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        ASSERT_TRUE(found.has_value()) << c.table << "." << c.column;
        EXPECT_EQ(found->type, c.type) << c.table << "." << c.column;
    }
    // A lookup answers with the schema's spelling, not the caller's: OVERNIGHT comes back as
    // OverNight.
    EXPECT_EQ(schema.column(QStringLiteral("stock"), QStringLiteral("OVERNIGHT"))->column, QStringLiteral("OverNight"));
    // MEMBERS lacks this column, which is why the next test can use the same name for a field of
    // its own.
    EXPECT_FALSE(schema.column(QStringLiteral("MEMBERS"), QStringLiteral("FineReceiptNo")).has_value());
    EXPECT_FALSE(schema.table(QStringLiteral("NOSUCHTABLE")).has_value());
}

TEST(TemplateFormat, DeclaresFieldsFromTheSchemaAndUnderOwnNames)
{
    // The first field takes a name that is no schema column, under a table that is not even
    // joined; only the right side of its "=" has to exist. A field without "=" is named after its
    // column.
    const ReportTemplate t = parseTemplate(templateText(QStringLiteral(
        "title \"Loans\"\n"
        "from issues\n"
        "left join rmtransactions on RMTRANSACTIONS.MemberNo = ISSUES.MemberNo\n"
        "field MEMBERS.FineReceiptNo = RMTransactions.Description\n"
        "field issues.user\n"
        "column \"Acc\" ISSUES.accno width 2\n")));
    EXPECT_EQ(t.from, QStringLiteral("ISSUES"));
    // Two field lines give two entries, and the column line adds the third, since ISSUES.AccNo was
    // not declared before.
    ASSERT_EQ(t.fields.size(), 3);
    EXPECT_EQ(t.fields[0].name, QStringLiteral("MEMBERS.FineReceiptNo"));
    EXPECT_EQ(t.fields[0].sql, QStringLiteral("RMTRANSACTIONS.Description"));
    // User is a reserved word in PostgreSQL, so it has to be quoted in the SQL, while ordinary
    // columns stay bare.
    EXPECT_EQ(t.fields[1].sql, QStringLiteral("ISSUES.\"User\""));
    EXPECT_EQ(t.fields[2].name, QStringLiteral("ISSUES.AccNo"));
    EXPECT_EQ(t.fieldIndex(QStringLiteral("members.finereceiptno")), 0);
}

TEST(TemplateFormat, NamesTheLineOfEachFault)
{
    const struct {
        const char* body;
        const char* says;
    } faults[] = {
        {"title \"T\"\nfrom NOSUCH\ncolumn \"A\" NOSUCH.A\n", "Line 3: there is no table NOSUCH"},
        {"title \"T\"\nfrom MEMBERS\ncolumn \"A\" MEMBERS.Nothing\n", "Line 4: MEMBERS has no column Nothing"},
        {"title \"T\"\nfrom MEMBERS\ncolumn \"A\" ISSUES.AccNo\n", "Line 4: the table ISSUES is not one of this report's tables"},
        {"title \"T\nfrom MEMBERS\n", "Line 2: a text is not closed"},
        {"title \"T\"\nfrom MEMBERS\nexecute \"DROP TABLE MEMBERS\"\n", "Line 4: \"execute\" is not a keyword"},
        {"title \"T\"\nfrom MEMBERS\ncolumn \"A\" MEMBERS.Surname total sum\n", "Line 4: MEMBERS.Surname holds no amounts to sum"},
        {"title \"T\"\nfrom MEMBERS\nchart count \"C\"\ncolumn \"A\" MEMBERS.Surname\n", "a chart needs groups"},
        {"title \"T\"\nfrom MEMBERS\n", "the template has no columns"},
        {"from MEMBERS\ncolumn \"A\" MEMBERS.Surname\n", "the template has no title"},
        {"title \"T\"\nfrom MEMBERS\ncolumn \"A\" \"{MEMBERS.Surname\"\n", "Line 4: a \"{\" is not closed"},
        {"title \"T\"\nfrom MEMBERS\ncolumn \"A\" \"{GLOBAL.Secret}\"\n", "Line 4: GLOBAL has no column Secret"},
    };
    for (const auto& f : faults) {
        try {
            parseTemplate(templateText(QString::fromLatin1(f.body)));
            // Reached only when the parser accepts the faulty body, as a throw skips it.
            ADD_FAILURE() << "accepted: " << f.body;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::Template);
            EXPECT_TRUE(e.text().contains(QLatin1String(f.says))) << e.what() << " / " << f.says;
        }
    }
    // The same kind of body without the header line must be refused, however sound the rest is.
    EXPECT_THROW(parseTemplate(QStringLiteral("title \"T\"\nfrom MEMBERS\ncolumn \"A\" MEMBERS.Surname\n")), ReportError);
}

TEST(TemplateLocation, FindsTemplatesWithoutRegardToCaseOrSeparator)
{
    const QString root = sourceReportsFolder();
    // The canonical path is the yardstick for all spellings. It is empty for a file that does not
    // exist, so the source folder must hold this template.
    const QString expected = QFileInfo(root + QStringLiteral("/I&RByMember.rpt")).canonicalFilePath();
    for (const char* name : {"reports\\I&RByMember.rpt", "reports/i&rbyMember.rpt", "REPORTS\\I&RBYMEMBER.RPT", " reports//I&RByMember.rpt"})
        EXPECT_EQ(locateTemplate(root, QString::fromLatin1(name)), expected) << name;
}

TEST(TemplateLocation, OpensNothingOutsideTheReportsFolder)
{
    QTemporaryDir program;
    QDir dir(program.path());
    // The sub folder serves two cases below: a directory named as a template, and a path that
    // climbs out through it.
    dir.mkpath(QStringLiteral("reports/sub"));
    dir.mkpath(QStringLiteral("data"));
    QFile::copy(sourceReportsFolder() + QStringLiteral("/Languages.rpt"), dir.filePath(QStringLiteral("reports/Languages.rpt")));
    // This copy is a valid template, so a refusal can only come from where it lies, not from what
    // it says.
    QFile::copy(sourceReportsFolder() + QStringLiteral("/Languages.rpt"), dir.filePath(QStringLiteral("data/Outside.rpt")));
    write(dir.filePath(QStringLiteral("reports/Notes.rpt")), "These are notes, not a template.\n");
    write(dir.filePath(QStringLiteral("data/Folivar.db")), "SQLite format 3");
    // The link's name lies inside the reports folder but its target does not, so a check of the
    // name alone would let it through.
    QFile::link(dir.filePath(QStringLiteral("data/Outside.rpt")), dir.filePath(QStringLiteral("reports/Linked.rpt")));
    const QString root = dir.filePath(QStringLiteral("reports"));

    // Shows first that the folder works and a good template opens; otherwise the refusals below
    // could come from a broken setup.
    EXPECT_EQ(openTemplate(root, QStringLiteral("reports\\languages.rpt")).title, QStringLiteral("Languages"));
    for (const char* name : {
             "reports\\..\\data\\Outside.rpt", "reports/../data/Folivar.db", "data\\Outside.rpt", "..\\reports\\Languages.rpt",
             "reports\\Linked.rpt", "reports\\sub", "reports\\Missing.rpt", "reports\\Notes.rpt", "/etc/passwd",
             "C:\\Folivar\\reports\\Languages.rpt", "", "reports\\sub\\..\\..\\data\\Outside.rpt",
         }) {
        // Escapes, absolute paths, a directory, a missing file and a file that is no template must
        // all end in the same kind of error.
        try {
            openTemplate(root, QString::fromLatin1(name));
            ADD_FAILURE() << "opened: " << name;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::Template) << name;
        }
    }
}

TEST(TemplateLocation, FindsTheReportsFolderBesideTheProgram)
{
    // Clears the folder first, so that the answer comes from the search and not from a value set
    // earlier.
    setReportsFolder(QString());
    const QString found = reportsFolder();
    // Stops here on an empty result, which would otherwise turn the path below into one at the
    // root of the file system.
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(found + QStringLiteral("/StockByShelf.rpt"))) << found.toStdString();
}

TEST(TemplateFormat, EveryTemplateOfTheSystemReads)
{
    const QStringList files = QDir(sourceReportsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    // Without this an empty folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        try {
            const ReportTemplate t = openTemplate(sourceReportsFolder(), QStringLiteral("reports\\") + file);
            EXPECT_FALSE(t.title.isEmpty()) << file.toStdString();
        } catch (const ReportError& e) {
            // Records the failure and goes on, so one run names every template that does not read.
            ADD_FAILURE() << file.toStdString() << ": " << e.what();
        }
    }
}

// Dates print in the one form the windows show, the day without a leading
// zero and every month in three letters, September too, whatever the
// workstation's language.
TEST(TemplateFormat, DatesPrintInTheFormTheWindowsShow)
{
    // A fixed day keeps the results independent of the clock.
    const QDate today(2026, 9, 30);
    // Auto follows the field's type, so a DateTime at midnight still prints 00:00. An explicit
    // format overrides the type: Format::Date drops 09:05 from a DateTime. A null value prints as
    // empty text.
    const struct {
        QVariant value;
        FieldType type;
        Format format;
        const char* printed;
    } cases[] = {
        {QDate(2026, 9, 7), FieldType::Date, Format::Auto, "7 Sep 2026"},
        {QDate(2026, 6, 1), FieldType::Date, Format::Date, "1 Jun 2026"},
        {QDateTime(QDate(2027, 1, 4), QTime(0, 0)), FieldType::DateTime, Format::Auto, "4 Jan 2027 00:00"},
        {QDateTime(QDate(2027, 1, 4), QTime(9, 5)), FieldType::DateTime, Format::Date, "4 Jan 2027"},
        {QDateTime(QDate(2026, 9, 17), QTime(14, 5)), FieldType::DateTime, Format::DateTime, "17 Sep 2026 14:05"},
        {QDate(2026, 9, 17), FieldType::Date, Format::Weekday, "Thursday"},
        {QVariant(), FieldType::Date, Format::Date, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, c.type, c.format, today), QString::fromLatin1(c.printed)) << c.printed;
}
