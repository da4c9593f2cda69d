// The parameter windows name their reports; previewed and saved as PDF, the
// report lists every code of the window's table.
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "platform/report/report_form.h"
#include "platform/report/show_report.h"
#include "stackhold/parameters/code_table_windows.h"
#include "stackhold/parameters/marc_codes_window.h"
#include "stackhold/parameters/privileges_window.h"
#include "stackhold/parameters/publication_types_window.h"
#include "stackhold/parameters/pubmarcs_window.h"
#include "support/report_pdf.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace folivar;

namespace {

// Runs the external pdftotext program. The -layout option keeps the columns of a printed row on
// one text line, which the line-by-line checks below depend on, and the final "-" sends the text
// to standard output. If the program cannot be started the result is an empty string, so a search
// for a code in it fails.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ParameterReports : public test::ParameterWindowTest {
protected:
    // Each report is saved in a subfolder of its own, and the whole directory goes away with the
    // fixture.
    QTemporaryDir out;

    // Opens the window, previews its report as the toolbar does and saves it.
    QString previewAsPdf(const std::function<shell::GridWindow*()>& open, const QString& name)
    {
        // The window has to be opened first, because opening it sets the report globals that
        // ShowReport is given below. It stays alive until the function returns.
        std::unique_ptr<shell::GridWindow> window(open());
        report::setReportDatabase([] { return g().gDB; });
        report::ShowReport(g().gCurrentReportFile, g().gCurrentReportSelection, false);
        QWidget* viewer = nullptr;
        // The viewer is found by its object name among the visible top-level widgets. If there is
        // none the function returns an empty string, which makes the caller's searches fail
        // instead of crashing here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ReportForm") && w->isVisible())
                viewer = w;
        if (!viewer)
            return {};
        QDir(out.path()).mkpath(name);
        const QString file = test::savePdfInto(*report::ReportForm::current(), out.filePath(name));
        viewer->close();
        // A viewer that deletes itself on closing does so through a deferred event. Sending those
        // events now finishes it before the next preview in the same test searches the top-level
        // widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pdfText(file);
    }
};

} // namespace

TEST_P(ParameterReports, LanguagesAndMarcCodesListEveryCode)
{
    const QString languages = previewAsPdf(parameters::MaintLanguages, QStringLiteral("languages"));
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT LangType FROM TYPELANG")))
        EXPECT_TRUE(languages.contains(row.value(0).toString())) << row.value(0).toString().toStdString();

    const QString codes = previewAsPdf([] { return new parameters::MaintMARCCodes; }, QStringLiteral("marc"));
    const auto rows = db::rows(db, QStringLiteral("SELECT MARC, Description FROM MARC"));
    // Without this guard an empty or nearly empty table would let the loop pass while checking
    // next to nothing.
    ASSERT_GT(rows.size(), 100u);
    for (const QSqlRecord& row : rows)
        EXPECT_TRUE(codes.contains(row.value(0).toString())) << row.value(0).toString().toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("Title proper")));
}

TEST_P(ParameterReports, PrivilegesListEveryPairWhateverTheFilterAndPublicationTypesEveryType)
{
    // With the table emptied, the rows in the report can only come from the window, which adds the
    // absent pairs when it opens.
    db::execute(db, QStringLiteral("DELETE FROM PRIVS"));
    const QString privileges = previewAsPdf(
        [] {
            auto* window = new parameters::MaintPrivileges;
            // Narrows the window to the first member type. The report must ignore this and still
            // print the pairs of the other member types.
            window->selectMember(0);
            return window;
        },
        QStringLiteral("privileges"));
    // 4 member types times 6 publication types make 24 pairs.
    ASSERT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM PRIVS")).toInt(), 24);
    // The report groups by member type: a heading per member type, a line per
    // publication type under each.
    const QStringList lines = privileges.split(u'\n');
    for (const QSqlRecord& member : db::rows(db, QStringLiteral("SELECT MemberType, Description FROM TYPEMEMBERS"))) {
        // The heading must equal a whole line, for example "A Adult", so leading blanks or further
        // text on that line would fail the check.
        const QString heading = member.value(0).toString() + u' ' + member.value(1).toString();
        EXPECT_TRUE(lines.contains(heading)) << heading.toStdString();
    }
    for (const QSqlRecord& pub : db::rows(db, QStringLiteral("SELECT Description FROM TYPEPUBS"))) {
        const QString name = pub.value(0).toString();
        // One line under each of the 4 member types. Had the window's filter reached the report,
        // the count would be 1.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(name); }), 4)
            << name.toStdString();
    }

    const QString types = previewAsPdf([] { return new parameters::MaintPublications; }, QStringLiteral("pubtypes"));
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT Description FROM TYPEPUBS")))
        EXPECT_TRUE(types.contains(row.value(0).toString())) << row.value(0).toString().toStdString();
}

TEST_P(ParameterReports, TemplatesListTheGeneratedTemplateUnderItsType)
{
    db::execute(db, QStringLiteral("DELETE FROM PUBMARCS WHERE PubType = '05'"));
    // The answer must be ready beforehand, since generate() runs inside previewAsPdf.
    responder.answer(dialogs::Answer::Ok);
    const QString templates = previewAsPdf(
        [] {
            auto* window = new parameters::MaintPubMARCS;
            window->selectPublication(QStringLiteral("05"));
            window->generate();
            return window;
        },
        QStringLiteral("templates"));
    // MultilineOption lets ^ match at the start of any line, not just at the start of the text.
    const qsizetype start = templates.indexOf(QRegularExpression(QStringLiteral("^\\s*05\\s+Printed music"),
                                                                 QRegularExpression::MultilineOption));
    ASSERT_GE(start, 0) << templates.toStdString();
    // Searching from start skips the same footer under an earlier template. The 18 equals the
    // number of pairs listed below, so a surplus field would be noticed as well as an absent one.
    const qsizetype end = templates.indexOf(QStringLiteral("Fields in this template: 18"), start);
    ASSERT_GT(end, start);
    const QString section = templates.mid(start, end - start);
    const char* const pairs[][2] = {{"010", "a"}, {"101", "a"}, {"200", "a"}, {"200", "f"}, {"200", "g"}, {"205", "a"},
                                    {"210", "a"}, {"210", "c"}, {"210", "d"}, {"215", "a"}, {"215", "e"}, {"225", "a"},
                                    {"225", "v"}, {"300", "a"}, {"600", "a"}, {"676", "b"}, {"700", "a"}, {"700", "b"}};
    for (const auto& pair : pairs) {
        // For "200" and "f" the pattern becomes ^\s*200\s+f(\s|$). The closing group requires the
        // subfield to stand alone, so "200 fa" would not match.
        const QRegularExpression line(QStringLiteral("^\\s*%1\\s+%2(\\s|$)").arg(QLatin1String(pair[0]), QLatin1String(pair[1])),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(section).hasMatch()) << pair[0] << pair[1];
    }
}

FOLIVAR_BOTH_ENGINES(ParameterReports);
