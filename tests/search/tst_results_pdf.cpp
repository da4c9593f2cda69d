// With no printer, the search results are printed to SearchResults.pdf in
// the working folder; pdftotext reads the file back.
#include "fixed_width_measure.h"

#include "search/engine/engine.h"
#include "search/engine/windows/results_printer.h"

#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace folivar;

namespace {

// Stands in for the program's windows. The engine is given a surface to measure text with, and
// every request to show something is ignored, so printing runs without a screen form.
class NoWindows final : public SearchWindows {
public:
    test::FixedWidthMeasure surface;
    void showRequest(cSearchEngine&) override {}
    const TextMeasure& resultSurface(cSearchEngine&) override { return surface; }
    void showResults(cSearchEngine&) override {}
    void processEvents() override {}
};

TEST(ResultsPdf, HoldsTheHeadingAndTheTree)
{
    // With a default printer the output would not go to the file, so the test stops before
    // anything is printed.
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "a printer is set up; the test needs the PDF path";
    QTemporaryDir folder;
    // The PDF is written to the working folder, which is moved to a temporary one and put back at
    // the end, before that folder is removed.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    NoWindows windows;
    cSearchEngine engine(windows);
    engine.seTerm = QStringLiteral("river");
    search::ResultNode* record = engine.resultTree().add(nullptr, QStringLiteral("B00000001"), QStringLiteral("The Silent River"), 3, 3);
    engine.resultTree().add(record, QStringLiteral("S2024/0001..B00000001"), QStringLiteral("Accession No: 2024/0001"), 8, 8);

    engine.printResults(OpenResultsPrinter);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Printing Completed"));
    ASSERT_TRUE(QFile::exists(ResultsPdfPath()));
    QProcess pdftotext;
    // The final dash sends the text to standard output, where it is read below.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ResultsPdfPath(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The pieces are looked for one by one, since the spacing between them depends on the layout.
    for (const char* expected : {"FOLIVAR LIBRARY SYSTEM", "Search Term:river", "Date:", "The Silent River", "Accession No: 2024/0001"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    QDir::setCurrent(previous);
}

} // namespace
