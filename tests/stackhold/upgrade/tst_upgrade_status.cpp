// What the blocks from 2.0 on show while they work, and the window
// UpgradeStatus that shows it: the version line, the task, the share of the
// tasks begun, and the counter over the publishers.

#include "upgrade_scene.h"

#include "stackhold/startup/upgrade_status.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace folivar;
using namespace folivar::test;
using Kind = RecordingProgress::Shown::Kind;

namespace {

// Turns the recorded events into one line each, so a whole run compares as a single text. Shares
// are rounded to two decimals here and in the expected lines, which keeps float noise out of the
// comparison: 100/11 becomes "9.09" on both sides.
QStringList described(const RecordingProgress& progress)
{
    QStringList lines;
    for (const RecordingProgress::Shown& s : progress.shown) {
        switch (s.kind) {
        case Kind::Block: lines << QStringLiteral("block ") + s.text; break;
        case Kind::Task: lines << QStringLiteral("task %1 %2").arg(s.text).arg(double(s.share), 0, 'f', 2); break;
        case Kind::Step: lines << QStringLiteral("step ") + s.text; break;
        case Kind::Counter: lines << (s.visible ? QStringLiteral("counter shown") : QStringLiteral("counter hidden")); break;
        case Kind::Item: lines << QStringLiteral("item %1 %2").arg(s.text).arg(double(s.share), 0, 'f', 2); break;
        }
    }
    return lines;
}

// The expected line for each label, with the share counting the tasks begun, the current one
// included. With eleven labels the first gives 100 * 1 / 11 = 9.09 and the last 100.00, so no task
// line shows 0.
QStringList tasks(const QStringList& labels)
{
    QStringList lines;
    for (qsizetype i = 0; i < labels.size(); ++i)
        lines << QStringLiteral("task %1 %2").arg(labels[i]).arg(100.0 * double(i + 1) / double(labels.size()), 0, 'f', 2);
    return lines;
}

class UpgradeProgressShown : public ::testing::TestWithParam<db::Engine> {};

TEST_P(UpgradeProgressShown, EachBlockShowsItsTasksAndThePublishersOneByOne)
{
    // A library at 1.6 runs through both the 2.0 and the 2.1 block. The comparison at the end
    // takes in all that was recorded, so an extra, missing or reordered event fails the test.
    UpgradeScene scene(GetParam(), 1, 6);
    ASSERT_TRUE(scene.upgrade().complete);

    QStringList to20 = tasks({QStringLiteral("Updating GLOBAL"), QStringLiteral("Updating WORKINGDAYS"),
                              QStringLiteral("Updating PUBS"), QStringLiteral("Updating ISSUES"),
                              QStringLiteral("Updating USERS"), QStringLiteral("Updating TYPEMEMBERS"),
                              QStringLiteral("Updating TYPEPUBS"), QStringLiteral("Updating STOCK"),
                              QStringLiteral("Creating STOCKAUDIT"), QStringLiteral("Creating Publishers Authorities File"),
                              QStringLiteral("Updating Version File")});
    // The lines of the publishers' counter, from shown to hidden. The text of an item begins with
    // a space of its own, hence the two spaces after "item": the first of six reads "item  1/ 6
    // 16.67".
    QStringList publishers{QStringLiteral("counter shown")};
    // The step that creates the index is expected on PostgreSQL alone, ahead of the cross
    // referencing.
    if (scene.serverMode())
        publishers << QStringLiteral("step Creating Index CATValue in Professional");
    publishers << QStringLiteral("step Cross referencing Publishers PUBL");
    // Six distinct imprints: three publishers, a blank, an empty and a missing one.
    for (int i = 1; i <= 6; ++i)
        publishers << QStringLiteral("item  %1/ 6 %2").arg(i).arg(100.0 * i / 6, 0, 'f', 2);
    publishers << QStringLiteral("counter hidden");
    // Index 10 lies between "Creating Publishers Authorities File" (index 9) and "Updating Version
    // File". The shares were worked out before this insertion, so they stay elevenths: 90.91
    // before the counter, 100.00 after it.
    to20.insert(10, publishers.join(u'\n'));
    const QStringList to21 = tasks({QStringLiteral("Updating GLOBAL"), QStringLiteral("Updating STOCKAUDIT"),
                                    QStringLiteral("Updating STOCK"), QStringLiteral("Creating RMTRXTYPES"),
                                    QStringLiteral("Creating RMTRANSACTIONS"), QStringLiteral("Creating LOCATIONS"),
                                    QStringLiteral("Creating CATEGORIES"), QStringLiteral("Creating BUDGETS"),
                                    QStringLiteral("Creating INTERESTS"), QStringLiteral("Updating TYPEMEMBERS"),
                                    QStringLiteral("Updating USERS"), QStringLiteral("Updating TYPEPUBS"),
                                    QStringLiteral("Updating PRIVILEGES"), QStringLiteral("Updating MEMBERS"),
                                    QStringLiteral("Updating WORKINGDAYS"), QStringLiteral("Updating MARC")});
    const QString wanted = QStringList{QStringLiteral("block Upgrading to version 2.0"), to20.join(u'\n'),
                                       QStringLiteral("block Upgrading to version 2.1"), to21.join(u'\n')}
                               .join(u'\n');
    // Compared as std::string, since GoogleTest prints a line-by-line difference for those when
    // they have several lines.
    EXPECT_EQ(described(scene.progress).join(u'\n').toStdString(), wanted.toStdString());
}

FOLIVAR_BOTH_ENGINES(UpgradeProgressShown);

template <typename T>
T* control(const QWidget& window, const char* name)
{
    // The search goes through all descendants by object name and type. A function that returns a
    // value can't use ASSERT_NE, so a missing control is recorded as a failure and null still goes
    // back to the caller.
    T* found = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(UpgradeStatusWindow, ShowsTheVersionTheTaskAndTheProgress)
{
    startup::UpgradeStatus window;
    EXPECT_EQ(window.objectName(), QStringLiteral("UpgradeStatus"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Upgrade Status"));
    auto* label3 = control<QLabel>(window, "Label3");
    auto* text1 = control<QLineEdit>(window, "Text1");
    auto* text2 = control<QLineEdit>(window, "Text2");
    auto* bar1 = control<QProgressBar>(window, "ProgressBar1");
    auto* bar2 = control<QProgressBar>(window, "ProgressBar2");
    // Stops here when a control is missing, before the pointers are used below.
    ASSERT_TRUE(label3 && text1 && text2 && bar1 && bar2);
    EXPECT_EQ(bar1->maximum(), 100);
    EXPECT_EQ(bar2->maximum(), 100);
    EXPECT_FALSE(window.isVisible());

    window.beginBlock(QStringLiteral("Upgrading to version 2.0"));
    // The first block brings the window up; building it did not.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(label3->text(), QStringLiteral("Upgrading to version 2.0"));
    // A child counts as visible only while its window is, so this says something only now that the
    // window is up: the counter's text itself is hidden.
    EXPECT_FALSE(text2->isVisible());

    // The bar holds whole numbers: a share of 9.09 shows as 9.
    window.beginTask(QStringLiteral("Updating GLOBAL"), 100.0f / 11.0f);
    EXPECT_EQ(text1->text(), QStringLiteral("Updating GLOBAL"));
    EXPECT_EQ(bar1->value(), 9);

    window.showItemCounter(true);
    // A step takes the place of the task in Text1, while the item's text and share go to Text2 and
    // ProgressBar2. Item 3 of 57 is 300 / 57 = 5.26, shown as 5.
    window.showStep(QStringLiteral("Cross referencing Publishers PUBL"));
    window.showItem(300.0f / 57.0f, QStringLiteral(" 3/ 57"));
    EXPECT_TRUE(text2->isVisible());
    EXPECT_EQ(text1->text(), QStringLiteral("Cross referencing Publishers PUBL"));
    EXPECT_EQ(text2->text(), QStringLiteral(" 3/ 57"));
    EXPECT_EQ(bar2->value(), 5);

    // Hiding the counter leaves its last text in place, and a new block neither clears it nor
    // brings it back.
    window.showItemCounter(false);
    window.beginBlock(QStringLiteral("Upgrading to version 2.1"));
    EXPECT_FALSE(text2->isVisible());
    EXPECT_EQ(text2->text(), QStringLiteral(" 3/ 57"));
    EXPECT_EQ(label3->text(), QStringLiteral("Upgrading to version 2.1"));
}

TEST(UpgradeStatusWindow, StaysShownAtTheEndOfTheLastBlock)
{
    // From 2.0 only the 2.1 block is left to run. The scene also supplies the fixed clock, though
    // its own recorder stays unused: the chain is called directly so that it reports to the real
    // window.
    UpgradeScene scene(db::Engine::SQLite, 2, 0);
    startup::UpgradeStatus window;
    ASSERT_TRUE(startup::runUpgradeChain(scene.db(), false, &window).complete);

    EXPECT_TRUE(window.isVisible());
    // Nothing resets the window after the last task, so it still shows "Updating MARC", the last
    // of sixteen, at 16/16 = 100.
    EXPECT_EQ(control<QLabel>(window, "Label3")->text(), QStringLiteral("Upgrading to version 2.1"));
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("Updating MARC"));
    EXPECT_EQ(control<QProgressBar>(window, "ProgressBar1")->value(), 100);
    EXPECT_FALSE(control<QLineEdit>(window, "Text2")->isVisible());
}

} // namespace
