/*
 * Prints cards on a RecordingCardCanvas and compares the recorded lines, boxes, bars and texts
 * with positions in millimetres worked out by hand. The tests start from the complete records of
 * member() and library(), change what they are about, and print through CardPrinter. The canvas
 * keeps things in the order they were drawn, so indexes such as texts[4] depend on the order in
 * which the card is printed.
 */
#include "platform/barcode/code39.h"
#include "stackhold/members/id_card.h"
#include "support/qt_printers.h"

#include "recording_card_canvas.h"

#include <gtest/gtest.h>

using namespace folivar;
using members::CardFont;
using members::CardLibrary;
using members::CardMember;
using members::CardPrinter;
using test::RecordingCardCanvas;

namespace {

QVariant null()
{
    // A null that still has the string type, unlike the plain QVariant() that stands for a missing
    // type row below.
    return QVariant(QMetaType::fromType<QString>());
}

QString text(const char* t)
{
    return QString::fromUtf8(t);
}

CardMember member()
{
    QImage photo(388, 576, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // Filled by position: "Adult" is the category and "Ordinary" the type's description, printed
    // together as "Ordinary / Adult".
    return {text("Lerato"), text("Mokoena"), text("M0000001"), text("Adult"), text("M0000001"), text("Ordinary"), photo};
}

CardLibrary library()
{
    // The two middle address lines differ on purpose: the null one takes no room on the card,
    // while the QString() keeps a blank line.
    return {text("Riverside"), text("1 Quay Street"), null(), QString(), text("Port Town"), text("555 0100"),
            text("Footer text")};
}

struct Line {
    int x;
    double y;  // from the card's top
    QString text;
    CardFont font;
};

const QString Arial = QStringLiteral("Arial");

// Checks the printed lines against the expected ones on a card whose top is `top`.
void expectLines(const RecordingCardCanvas& canvas, double top, const std::vector<Line>& expected)
{
    // Stops before the loop can index past the shorter list. It leaves only this function, so the
    // calling test goes on.
    ASSERT_EQ(canvas.texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& seen = canvas.texts[i];
        const Line& want = expected[i];
        SCOPED_TRACE(want.text.toStdString());
        EXPECT_EQ(seen.text, want.text);
        EXPECT_DOUBLE_EQ(seen.at.x(), want.x);
        // Only y is shifted by `top`, because the cards stand below one another and share their x
        // positions.
        EXPECT_DOUBLE_EQ(seen.at.y(), top + want.y);
        EXPECT_EQ(seen.font.family, want.font.family);
        EXPECT_EQ(seen.font.points, want.font.points);
        EXPECT_EQ(seen.font.bold, want.font.bold);
    }
}

TEST(IdCard, EachSlotHasItsFrameFoldAndPhotoBox)
{
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        RecordingCardCanvas canvas;
        CardPrinter(canvas).printCard(slot, member(), library());
        // A card is 55 mm high, so slot 2 starts at 110 and slot 3 at 165.
        const double top = 55.0 * slot;
        // Top, left, right and bottom, then the fold at half of the 170 mm. The comparison depends
        // on this drawing order.
        const std::vector<QLineF> edges = {{0, top, 170, top},       {0, top, 0, top + 55},
                                           {170, top, 170, top + 55}, {0, top + 55, 170, top + 55},
                                           {85, top, 85, top + 55}};
        EXPECT_EQ(canvas.lines, edges);
        ASSERT_EQ(canvas.pictures.size(), 1u);
        EXPECT_DOUBLE_EQ(canvas.pictures[0].box.left(), 3);
        EXPECT_DOUBLE_EQ(canvas.pictures[0].box.top(), top + 3);
        // Two thirds of the 49 mm height. The photo's own shape, 388 by 576, would have given
        // 33.007, so the box does not follow the picture.
        EXPECT_NEAR(canvas.pictures[0].box.width(), 32.667, 0.0005);
        EXPECT_DOUBLE_EQ(canvas.pictures[0].box.height(), 49);
    }
    RecordingCardCanvas last;
    CardPrinter(last).printCard(3, member(), library());
    // Index 3 is the bottom edge, and 4 times 55 is 220.
    EXPECT_DOUBLE_EQ(last.lines[3].y1(), 220);
}

TEST(IdCard, FaceAndReverseLinesStandWhereTheyBelongInTheirFonts)
{
    RecordingCardCanvas canvas;
    // The steps down the face are 1.25 times the line height: 20 points take 10 mm, from 3 to 13,
    // then 12 points take 6, to 19. The 14-point number takes 7 and the empty line after it 6, as
    // at 12 points, which gives 32. On the reverse 14 points make steps of 7.
    CardPrinter(canvas).printCard(2, member(), library());
    // Line heights are 0.4 mm a point; each line is followed by a quarter of
    // one, and the member number by an empty line.
    expectLines(canvas, 110,
                {{42, 3, text("Riverside"), {Arial, 20, true}},
                 {42, 13, text("Lerato Mokoena"), {Arial, 12, true}},
                 {42, 19, text("M0000001"), {Arial, 14, true}},
                 {42, 32, text("Ordinary / Adult"), {Arial, 12, true}},
                 {42, 52, text("Footer text"), {Arial, 6, false}},
                 {88, 3, text("If found please return to:"), {Arial, 14, false}},
                 {88, 10, text("Riverside"), {Arial, 14, true}},
                 {88, 17, text("1 Quay Street"), {Arial, 14, false}},
                 {88, 24, QString(), {Arial, 14, false}},
                 {88, 31, text("Port Town"), {Arial, 14, false}},
                 {88, 38, text("Telephone: 555 0100"), {Arial, 14, false}}});

    // The bar code: a 36-point line high below the type line, from 46 mm and
    // within 34.
    ASSERT_FALSE(canvas.rects.empty());
    double right = 0;
    for (const QRectF& bar : canvas.rects) {
        EXPECT_DOUBLE_EQ(bar.top(), 110 + 38);
        EXPECT_DOUBLE_EQ(bar.height(), 36 * 0.4);
        right = std::max(right, bar.right());
    }
    EXPECT_DOUBLE_EQ(canvas.rects.front().left(), 46);
    EXPECT_LE(right, 80);
    // One rectangle for each bar, so nothing else on the card may be drawn with fillRect.
    EXPECT_EQ(canvas.rects.size(), barcode::encodeCode39(text("M0000001"))->bars.size());
}

TEST(IdCard, MissingValuesKeepTheirPlacesAsTheCardPrintsThem)
{
    struct Case {
        const char* name;
        void (*change)(CardMember&, CardLibrary&);
        // The place in the canvas's texts. It is given for each case because a null library name
        // drops its line and moves the later ones up by one.
        std::size_t line;
        double y;
        QString text;
    };
    const std::vector<Case> cases = {
        {"no first names", [](CardMember& m, CardLibrary&) { m.firstNames = null(); }, 1, 13, text(" Mokoena")},
        {"no category", [](CardMember& m, CardLibrary&) { m.category = null(); }, 3, 32, text("Ordinary / ")},
        {"no type row", [](CardMember& m, CardLibrary&) { m.typeDescription = QVariant(); }, 3, 32, text(" / Adult")},
        {"no telephone", [](CardMember&, CardLibrary& l) { l.tel = null(); }, 10, 38, text("Telephone: ")},
        {"no library name: the member's name starts the face", [](CardMember&, CardLibrary& l) { l.companyName = null(); },
         0, 3, text("Lerato Mokoena")},
        // 21 characters lower 20 to 19 points; the line ends at 12.5 mm, and
        // the half goes to the even 12.
        {"a long library name", [](CardMember&, CardLibrary& l) { l.companyName = text("Bexley Public Library"); }, 1,
         12, text("Lerato Mokoena")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies, so that a change does not carry over into the next case.
        CardMember m = member();
        CardLibrary l = library();
        c.change(m, l);
        RecordingCardCanvas canvas;
        CardPrinter(canvas).printCard(0, m, l);
        ASSERT_GT(canvas.texts.size(), c.line);
        EXPECT_EQ(canvas.texts[c.line].text, c.text);
        EXPECT_DOUBLE_EQ(canvas.texts[c.line].at.y(), c.y);
    }
}

TEST(IdCard, TooWideTextsArePrintedSmallerDownToFourPoints)
{
    CardLibrary l = library();
    l.companyName = text("Bexley Public Library");
    RecordingCardCanvas canvas;
    CardPrinter(canvas).printCard(0, member(), l);
    // 21 characters at 0.1 mm a point are 42 mm wide at 20 points and 39.9 at 19, which fits. The
    // member's name below keeps its 12 points, so the smaller size is not passed on here.
    EXPECT_EQ(canvas.texts[0].font.points, 19);
    EXPECT_EQ(canvas.texts[1].font.points, 12);

    // Wider characters: the heading no longer fits 40 mm at 14 points and the
    // address follows at the size it took (26 characters at 11 points is
    // 37.2 mm).
    RecordingCardCanvas wide;
    // At 12 points the heading's 26 characters would still take 40.56 mm, so 11 is the first size
    // that fits.
    wide.charWidth = 0.13;
    CardPrinter(wide).printCard(0, member(), library());
    const auto heading = std::find_if(wide.texts.begin(), wide.texts.end(),
                                      [](const auto& t) { return t.text == text("If found please return to:"); });
    ASSERT_NE(heading, wide.texts.end());
    EXPECT_EQ(heading->font.points, 11);
    // An upper limit and not an exact size, since a later line that is too wide may be made
    // smaller still.
    for (auto t = heading; t != wide.texts.end(); ++t)
        EXPECT_LE(t->font.points, 11) << t->text.toStdString();

    RecordingCardCanvas canvas4;
    CardPrinter printer(canvas4);
    printer.setFont({Arial, 14, false});
    // Even at 4 points 300 characters take 120 mm, so the shrinking stops at its lower limit and
    // the text is printed although it is wider than 40 mm.
    printer.PrintString(88, 10, QString(300, u'W'), 40);
    ASSERT_EQ(canvas4.texts.size(), 1u);
    EXPECT_EQ(canvas4.texts[0].font.points, members::SmallestPoints);
    // A null prints nothing and does not move the position: y() below is still 10 plus the 2 mm of
    // the line before, not something counted from 20.
    printer.PrintString(88, 20, null(), 40);
    EXPECT_EQ(canvas4.texts.size(), 1u);
    EXPECT_DOUBLE_EQ(printer.y(), 10 + 1.25 * 4 * 0.4);
}

TEST(IdCard, BarCodesWithoutTextOrThatCannotBeEncoded)
{
    CardMember empty = member();
    empty.barCode = null();
    RecordingCardCanvas canvas;
    CardPrinter(canvas).printCard(0, empty, library());
    const barcode::Code39 twice = barcode::code39StartStopTwice();
    // Without text there are still bars to draw: the start/stop character twice. The counts have
    // to agree before the loop indexes both lists.
    ASSERT_EQ(canvas.rects.size(), twice.bars.size());
    const double module = 0.5;  // a short code is not stretched over 34 mm
    for (std::size_t i = 0; i < twice.bars.size(); ++i) {
        EXPECT_DOUBLE_EQ(canvas.rects[i].left(), 46 + twice.bars[i].left * module);
        EXPECT_DOUBLE_EQ(canvas.rects[i].width(), twice.bars[i].width * module);
    }
    // The start/stop character twice: the same five bars at both ends.
    ASSERT_EQ(twice.bars.size(), 10u);
    // The distance from the first character to the second, so a bar and its partner five places on
    // must be exactly this far apart.
    const double pitch = twice.bars[5].left - twice.bars[0].left;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(twice.bars[i + 5].left - twice.bars[i].left, pitch);
        EXPECT_DOUBLE_EQ(twice.bars[i + 5].width, twice.bars[i].width);
    }
    // The width in modules ends with the last bar, with no blank margin counted in.
    EXPECT_DOUBLE_EQ(twice.modules, twice.bars[9].left + twice.bars[9].width);

    CardMember refused = member();
    // Code 39 has no "#", so the text cannot be encoded and is printed in place of the bars, where
    // they would have begun.
    refused.barCode = text("M#1");
    RecordingCardCanvas asText;
    CardPrinter(asText).printCard(0, refused, library());
    EXPECT_TRUE(asText.rects.empty());
    // Index 4 comes after the library's name, the member's name, the number and the type line. On
    // a card with bars the footer has that place.
    EXPECT_EQ(asText.texts[4].text, text("M#1"));
    EXPECT_DOUBLE_EQ(asText.texts[4].at.x(), 46);
    EXPECT_DOUBLE_EQ(asText.texts[4].at.y(), 38);
}

} // namespace
