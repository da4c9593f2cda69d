// The printed result tree, drawn on a surface that records what it is asked
// to draw: heading, indents by level and page breaks.
#include "search/engine/results_printing.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace folivar::search;

namespace {

// Takes the place of the printer and notes each text and rule with its position and page. The page
// measures 1000 by 1400, so shares of it are easy to read: the left margin of 100 is a tenth of
// the width, and the top of 70 a twentieth of the height.
class RecordingSurface final : public PrintSurface {
public:
    struct Text {
        QString text;
        double x, y, points;
        int page;
    };
    struct Rule {
        QPointF from, to;
        int page;
    };
    std::vector<Text> texts;
    std::vector<Rule> rules;
    int page = 1;
    bool ended = false;

    double pageWidth() const override { return 1000; }
    double pageHeight() const override { return 1400; }
    void setFont(const QString& family, double points) override
    {
        EXPECT_EQ(family, QStringLiteral("Arial"));
        points_ = points;
    }
    // Every character half as wide as the font is high.
    double textWidth(const QString& text) const override { return text.size() * points_ / 2; }
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double x) override { x_ = x; }
    void setY(double y) override { y_ = y; }
    // Notes the text, then moves down by twice the font size, which is 16 for a line at 8 points.
    // The horizontal position falls back to 0, so a caller has to set it before every line.
    void printLine(const QString& text) override
    {
        texts.push_back({text, x_, y_, points_, page});
        y_ += points_ * 2;
        x_ = 0;
    }
    void drawLine(const QPointF& from, const QPointF& to, const QColor& colour) override
    {
        EXPECT_EQ(colour, QColor(Qt::black));
        rules.push_back({from, to, page});
    }
    // Starts at the very top; moving down to the margin is left to the code that prints.
    void newPage() override
    {
        ++page;
        y_ = 0;
    }
    void endDocument() override { ended = true; }

private:
    double points_ = 0, x_ = 0, y_ = 0;
};

const QDateTime printedAt(QDate(2026, 12, 17), QTime(9, 5));

TEST(ResultsPrinting, ASingleRecordUnderTheHeading)
{
    ResultTree tree;
    tree.add(nullptr, QStringLiteral("B00000001"), QStringLiteral("Silent River"), 3, 3);
    RecordingSurface surface;
    PrintResults(tree, QStringLiteral("river"), printedAt, surface);
    // Six texts belong to the heading, blank lines included, and the seventh is the record. The
    // other tests therefore start reading at index 6.
    ASSERT_EQ(surface.texts.size(), 7u);
    const auto& t = surface.texts;
    EXPECT_EQ(t[0].text, QStringLiteral("FOLIVAR LIBRARY SYSTEM"));
    EXPECT_DOUBLE_EQ(t[0].x, 100);
    EXPECT_DOUBLE_EQ(t[0].y, 70);
    EXPECT_DOUBLE_EQ(t[0].points, 16);
    EXPECT_EQ(t[1].text, QString());  // the blank line under the rule
    EXPECT_EQ(t[2].text, QStringLiteral("Search Term:river"));
    EXPECT_DOUBLE_EQ(t[2].points, 12);
    EXPECT_EQ(t[4].text, QStringLiteral("Date:") + QLocale().toString(printedAt, QStringLiteral("dd MMMM yyyy HH:mm")));
    EXPECT_EQ(t[6].text, QStringLiteral("Silent River"));
    EXPECT_DOUBLE_EQ(t[6].x, 100);
    EXPECT_DOUBLE_EQ(t[6].points, 8);
    ASSERT_EQ(surface.rules.size(), 3u);
    // The title starts at 70 and is 16 points high, so the next line, and with it the rule, lies
    // at 70 + 32 = 102. The rule runs from margin to margin, 100 to 900.
    EXPECT_EQ(surface.rules[0].from, QPointF(100, t[1].y));  // just below the title
    EXPECT_EQ(surface.rules[0].to, QPointF(900, t[1].y));
    EXPECT_TRUE(surface.ended);
}

TEST(ResultsPrinting, EachLevelOneHundredthFurtherIn)
{
    ResultTree tree;
    tree.setSorted(true);
    // Added before "First" to show that the sorted order is printed, not the order of adding.
    ResultNode* second = tree.add(nullptr, QStringLiteral("B2"), QStringLiteral("Second"), 3, 3);
    ResultNode* first = tree.add(nullptr, QStringLiteral("B1"), QStringLiteral("First"), 3, 3);
    ResultNode* copy = tree.add(first, QStringLiteral("S1..B1"), QStringLiteral("copy"), 8, 8);
    tree.add(copy, QStringLiteral("X1"), QStringLiteral("deeper"), 8, 8);
    tree.add(second, QStringLiteral("S2..B2"), QStringLiteral("collapsed copy"), 8, 8);  // never shown open
    RecordingSurface surface;
    PrintResults(tree, QString(), printedAt, surface);
    QStringList order;
    std::vector<double> xs;
    for (std::size_t i = 6; i < surface.texts.size(); ++i) {
        order << surface.texts[i].text;
        xs.push_back(surface.texts[i].x);
    }
    // Each node is followed by everything below it before its neighbour comes. Closed nodes are
    // printed with their children too.
    EXPECT_EQ(order, (QStringList{"First", "copy", "deeper", "Second", "collapsed copy"}));
    // One level is a hundredth of the width, 10 here: 100 for the first level, 110 for the second
    // and 120 for the third.
    EXPECT_EQ(xs, (std::vector<double>{100, 110, 120, 100, 110}));
    EXPECT_EQ(surface.texts[2].text, QStringLiteral("Search Term:"));
}

TEST(ResultsPrinting, BreaksThePageBeforeALineBelowTheBottom)
{
    ResultTree tree;
    for (int i = 0; i < 200; ++i)
        tree.add(nullptr, QStringLiteral("B%1").arg(i), QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')), 3, 3);
    RecordingSurface surface;
    PrintResults(tree, QStringLiteral("x"), printedAt, surface);
    // Lines of 16 starting at 70 fit 79 to a page before one would start below 1330, so 200 lines
    // need three pages even without the heading.
    EXPECT_GT(surface.page, 2);
    double previous = 0;
    int page = 1;
    for (std::size_t i = 6; i < surface.texts.size(); ++i) {
        const auto& line = surface.texts[i];
        EXPECT_LE(line.y, 0.95 * 1400 + 16) << i;  // at most one line below the mark
        if (line.page != page) {
            // previous is where this line would have started on the old page. The break is right
            // only if that place lies below 0.95 of the height, 1330.
            EXPECT_GT(previous, 0.95 * 1400) << i;  // only a line starting below the mark breaks
            EXPECT_DOUBLE_EQ(line.y, 70) << i;
            page = line.page;
        }
        previous = line.y + 16;
    }
    for (const auto& rule : surface.rules)
        EXPECT_EQ(rule.page, 1);  // the heading is printed once
}

// The right margin mirrors the left one (0.9 W): at 8 points a line of this
// surface holds 200 characters from the first level.
TEST(ResultsPrinting, ALongLineGoesOnOntoTheNextTwoLevelsFurtherIn)
{
    // 185 letters and " shelf 910.45" make 198 characters, which fit into 200. The next word would
    // bring them to 205, so the line breaks before BRANCH.
    const QString record = QString(185, u'r') + QStringLiteral(" shelf 910.45 BRANCH");
    // On the second level a line starts at 110 and holds 197 characters, since 790 / 4 is 197.5.
    // The number with its blank and the 185 letters fill exactly that.
    const QString copy = QStringLiteral("(2024/0001) ") + QString(185, u'c') + QStringLiteral(" Not Available - Due: 22 Nov 2026");
    // No blank to break at: 200 characters go on the first line, 195 on the next, which starts at
    // 120 and has 780 / 4, and the remaining 55 on a third.
    const QString word = QString(450, u'w');
    ResultTree tree;
    tree.setSorted(true);
    ResultNode* first = tree.add(nullptr, QStringLiteral("B1"), record, 3, 3);
    tree.add(first, QStringLiteral("S1..B1"), copy, 8, 8);
    tree.add(nullptr, QStringLiteral("B2"), word, 3, 3);
    RecordingSurface surface;
    PrintResults(tree, QStringLiteral("x"), printedAt, surface);

    std::vector<std::pair<QString, double>> lines;
    for (std::size_t i = 6; i < surface.texts.size(); ++i)
        lines.emplace_back(surface.texts[i].text, surface.texts[i].x);
    const std::vector<std::pair<QString, double>> expected{
        {QString(185, u'r') + QStringLiteral(" shelf 910.45"), 100},  // broken between words
        {QStringLiteral("BRANCH"), 120},
        {QStringLiteral("(2024/0001) ") + QString(185, u'c'), 110},
        {QStringLiteral("Not Available - Due: 22 Nov 2026"), 130},
        {QString(200, u'w'), 100},  // a word longer than a line is cut where the line ends
        {QString(195, u'w'), 120},
        {QString(55, u'w'), 120},
    };
    EXPECT_EQ(lines, expected);
    // A character is 4 wide at 8 points, so this is the right edge of each line; none may pass
    // 900.
    for (std::size_t i = 6; i < surface.texts.size(); ++i)
        EXPECT_LE(surface.texts[i].x + surface.texts[i].text.size() * 4, 900) << i;
}

TEST(ResultsPrinting, AnEmptyTreeFailsAfterTheHeading)
{
    ResultTree tree;
    RecordingSurface surface;
    // Caught by hand so that the description can be compared; the line after the call reports a
    // failure if nothing is thrown.
    try {
        PrintResults(tree, QStringLiteral("x"), printedAt, surface);
        ADD_FAILURE() << "printed an empty tree";
    } catch (const PrintFailure& failure) {
        EXPECT_EQ(failure.description, QStringLiteral("There are no search results to print."));
    }
    // The heading is already drawn when the empty tree is noticed, but the document is not ended.
    EXPECT_EQ(surface.texts.size(), 6u);
    EXPECT_FALSE(surface.ended);
}

} // namespace
