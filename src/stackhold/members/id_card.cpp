/*
 * Lays out and draws an ID card, front and reverse side by side, on a canvas measured in
 * millimetres. printCard() sets a font size and calls PrintString() line by line; that call may
 * lower the size and moves y_ down, and next() turns y_ into the whole millimetre where the
 * following line starts. Because font and position carry over between calls, the order of the
 * calls decides the layout.
 */
#include "id_card.h"

#include "platform/barcode/code39.h"
#include "shared/text_helpers.h"

#include <cmath>

namespace folivar::members {

namespace {

// A derived length as a whole millimetre, halves to the even number.
int wholeMm(double mm)
{
    // Relies on the default rounding mode, in which 42.5 gives 42 and 39.5 gives 40; std::round
    // would give 43 for the first and shift the face's column.
    return int(std::nearbyint(mm));
}

const QString Arial = QStringLiteral("Arial");
// The widest a module of the bar code may be: a short code is not stretched
// across the whole column.
constexpr double WidestModule = 0.5;

} // namespace

CardPrinter::CardPrinter(CardCanvas& canvas) : canvas_(canvas), font_{Arial, 12, false} {}

int CardPrinter::next() const
{
    return wholeMm(y_);
}

void CardPrinter::PrintString(int x, int y, const QVariant& text, int w)
{
    // Null is not the same as empty here: an empty text passes this test, draws nothing visible
    // and still moves the position down a line.
    if (text.isNull())
        return;
    const QString line = text.toString();
    y_ = y;
    // Stops at SmallestPoints even if the line is still too wide, so a very long text can run past
    // w.
    while (font_.points > SmallestPoints && canvas_.textWidth(line, font_) > w)
        --font_.points;
    canvas_.text(QPointF(x, y), line, font_);
    const double height = canvas_.lineHeight(font_);
    y_ += height + height / 4;
}

void CardPrinter::printBarCode(int x, int w, const QVariant& barCode)
{
    // The size sets the height of the bars through lineHeight(), and is also the size from which
    // the text is lowered when the value cannot be encoded.
    font_.points = 36;
    const QString text = TrimNull(barCode);
    // A member without a bar code still gets bars, those of code39StartStopTwice(); a value that
    // encodeCode39() rejects is printed as plain text instead.
    std::optional<barcode::Code39> code =
        text.isEmpty() ? std::optional(barcode::code39StartStopTwice()) : barcode::encodeCode39(text);
    if (!code) {
        PrintString(x, next(), text, w);
        return;
    }
    const int top = next();
    const double height = canvas_.lineHeight(font_);
    // With w at 34, codes of up to 68 modules keep the full 0.5 mm; one of 100 modules is narrowed
    // to 0.34 mm so that it still fits the column.
    const double module = std::min(WidestModule, w / code->modules);
    for (const barcode::Code39::Bar& bar : code->bars)
        canvas_.fillRect(QRectF(x + bar.left * module, top, bar.width * module, height));
    y_ = top + height + height / 4;
}

void CardPrinter::printCard(int n, const CardMember& member, const CardLibrary& library)
{
    // Slots are stacked down the page: slot 2 starts at 110 mm.
    const double top = CardHeight * n;
    canvas_.line({0, top}, {CardWidth, top});
    canvas_.line({0, top}, {0, top + CardHeight});
    canvas_.line({CardWidth, top}, {CardWidth, top + CardHeight});
    canvas_.line({0, top + CardHeight}, {CardWidth, top + CardHeight});
    canvas_.line({CardFold, top}, {CardFold, top + CardHeight});

    // 55 less two margins of 3 leaves 49, and two thirds of that makes the picture about 32.7
    // wide, so it ends near 35.7, left of the text at 42.
    const double photoHeight = CardHeight - 2 * CardMargin;
    if (!member.photo.isNull())
        canvas_.picture(QRectF(CardMargin, top + CardMargin, photoHeight / 3 * 2, photoHeight), member.photo);

    const double half = CardFold / 2;
    const int faceX = wholeMm(half);                      // 42
    const int faceW = wholeMm(half - CardMargin);         // 40
    const int barX = wholeMm(half + CardMargin);          // 46
    const int barW = wholeMm(half - 3 * CardMargin);      // 34
    const int backX = int(CardFold + CardMargin);         // 88
    const int backW = int(CardWidth - CardFold - CardMargin);  // 82
    const int firstLine = int(top + CardMargin);

    // The face. A Null library name leaves the position at the first line.
    y_ = firstLine;
    font_ = {Arial, 20, true};
    PrintString(faceX, firstLine, library.companyName, faceW);
    font_.points = 12;
    PrintString(faceX, next(), TrimNull(member.firstNames) + QLatin1Char(' ') + TrimNull(member.surname), faceW);
    font_.points = 14;
    PrintString(faceX, next(), member.memberNo, faceW);
    // Leaves an extra blank line, as high as the member number's font after any lowering.
    y_ += canvas_.lineHeight(font_);
    font_.points = 12;
    PrintString(faceX, next(), TrimNull(member.typeDescription) + QStringLiteral(" / ") + TrimNull(member.category),
                faceW);
    printBarCode(barX, barW, member.barCode);
    font_ = {Arial, 6, false};
    // Placed from the card's bottom edge, not from y_: 52 mm in slot 0 and 107 mm in slot 1.
    PrintString(faceX, int(top + CardHeight - CardMargin), library.footer, faceW);

    // The reverse: the heading fitted to the face's width, the address below
    // it at the size the heading took.
    font_ = {Arial, 14, false};
    PrintString(backX, firstLine, QStringLiteral("If found please return to:"), faceW);
    font_.bold = true;
    PrintString(backX, next(), library.companyName, backW);
    font_.bold = false;
    // A Null address line prints nothing and moves nothing, so the lines after it close up.
    for (const QVariant* line : {&library.address1, &library.address2, &library.address3, &library.address4})
        PrintString(backX, next(), *line, backW);
    // Joining the label makes the text non-Null, so the label is printed even without a number.
    PrintString(backX, next(), QStringLiteral("Telephone: ") + library.tel.toString(), backW);
}

} // namespace folivar::members
