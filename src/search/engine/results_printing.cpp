/*
 * Prints the result tree on a PrintSurface and implements that surface with a QPainter on a paged
 * device. PrintResults writes the heading, then printNodes walks the tree depth first, wraps each
 * text by its measured width and starts new pages near the bottom. The surface's current position
 * and font are the shared state: printLine moves y down one line and puts x back to 0, so x is set
 * again before each line of text. Trouble with the device, or an empty tree, ends the printing
 * with a PrintFailure.
 */
#include "results_printing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QStringList>

#include <algorithm>

namespace folivar::search {

namespace {

const QString kFont = QStringLiteral("Arial");

void rule(PrintSurface& surface)
{
    const double width = surface.pageWidth();
    surface.drawLine(QPointF(0.1 * width, surface.y()), QPointF(0.9 * width, surface.y()), Qt::black);
    // The empty line moves the position down by one line height, so that the next text does not
    // run into the rule.
    surface.printLine(QString());
}

// How many characters of the text, from the start, fit in the width.
qsizetype charactersThatFit(const QString& text, double width, const PrintSurface& surface)
{
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding up keeps middle above low, so both branches narrow the range; rounded down, low
        // 4 and high 5 would give 4 again and never end. The result is 0 when not even one
        // character fits.
        const qsizetype middle = (low + high + 1) / 2;
        if (surface.textWidth(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The text in lines: the first as wide as `first`, the others as `rest`;
// broken after the last blank that fits, or within a word longer than a line.
QStringList wrapped(QString text, double first, double rest, const PrintSurface& surface)
{
    QStringList lines;
    double width = first;
    while (surface.textWidth(text) > width) {
        const qsizetype fit = charactersThatFit(text, width, surface);
        // The blank may stand right after the last character that fits, since it is not part of
        // the line: "alpha beta" with a fit of 5 breaks at position 5 and leaves "alpha".
        qsizetype cut = text.lastIndexOf(u' ', fit);
        // A break at the start or after nothing but blanks would print an empty line, so the word
        // itself is cut instead. Taking at least one character makes a non-empty text shorter on
        // each pass, even when no character fits.
        if (cut <= 0 || text.left(cut).trimmed().isEmpty())
            cut = std::max<qsizetype>(fit, 1);
        lines.append(text.left(cut));
        text = text.mid(cut).trimmed();
        width = rest;
    }
    lines.append(text);
    return lines;
}

void printNodes(const std::vector<ResultNode*>& siblings, int level, PrintSurface& surface)
{
    const double width = surface.pageWidth();
    const double height = surface.pageHeight();
    const double right = 0.9 * width;
    for (const ResultNode* node : siblings) {
        // Set before wrapping, because wrapped measures in the surface's current font, which the
        // heading left at 12 points.
        surface.setFont(kFont, 8);
        // Level 0 starts at 10% of the page width and level 3 at 13%, where the following lines of
        // a wrapped text start at 15%.
        const double start = 0.1 * width + width * level / 100.0;
        const double goOn = start + 2 * width / 100.0;
        const QStringList lines = wrapped(node->text, right - start, right - goOn, surface);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Tested for each line and not for each node, so a wrapped text can go on over a page
            // end. The new page does not move the current position; without setting y here, the
            // next line would ask for yet another page.
            if (surface.y() > 0.95 * height) {
                surface.newPage();
                surface.setY(0.05 * height);
                surface.setX(0.1 * width);
            }
            surface.setX(i == 0 ? start : goOn);
            surface.printLine(lines.at(i));
        }
        printNodes(node->children, level + 1, surface);
    }
}

} // namespace

PainterPrintSurface::PainterPrintSurface(std::unique_ptr<QPagedPaintDevice> device) : device_(std::move(device))
{
    if (!painter_.begin(device_.get()))
        throw PrintFailure{QStringLiteral("The printer cannot be used.")};
}

PainterPrintSurface::~PainterPrintSurface()
{
    // The painter is still active here when printing stopped before endDocument. It is ended while
    // the device it draws on still exists.
    if (painter_.isActive())
        painter_.end();
}

double PainterPrintSurface::pageWidth() const
{
    return device_->width();
}

double PainterPrintSurface::pageHeight() const
{
    return device_->height();
}

void PainterPrintSurface::setFont(const QString& family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    painter_.setFont(font);
}

double PainterPrintSurface::textWidth(const QString& text) const
{
    // Measured for the device and not for the screen, so that the width is in the same units as
    // pageWidth.
    return QFontMetricsF(painter_.font(), device_.get()).horizontalAdvance(text);
}

void PainterPrintSurface::printLine(const QString& text)
{
    const QFontMetricsF metrics(painter_.font(), device_.get());
    painter_.setPen(Qt::black);
    // drawText takes the baseline, while the current position is the top of the line; the ascent
    // is the distance between them.
    painter_.drawText(QPointF(x_, y_ + metrics.ascent()), text);
    y_ += metrics.height();
    x_ = 0;
}

void PainterPrintSurface::drawLine(const QPointF& from, const QPointF& to, const QColor& colour)
{
    painter_.setPen(colour);
    painter_.drawLine(from, to);
}

void PainterPrintSurface::newPage()
{
    if (!device_->newPage())
        throw PrintFailure{QStringLiteral("The printer cannot start a new page.")};
}

void PainterPrintSurface::endDocument()
{
    if (!painter_.end())
        throw PrintFailure{QStringLiteral("The printer did not take the pages.")};
}

void PrintResults(const ResultTree& tree, const QString& term, const QDateTime& now, PrintSurface& surface)
{
    const double width = surface.pageWidth();
    const double height = surface.pageHeight();
    surface.setFont(kFont, 16);
    surface.setY(0.05 * height);
    surface.setX(0.1 * width);
    surface.printLine(QStringLiteral("FOLIVAR LIBRARY SYSTEM"));
    rule(surface);
    surface.setFont(kFont, 12);
    surface.setX(0.1 * width);
    surface.printLine(QStringLiteral("Search Term:") + term);
    rule(surface);
    surface.setX(0.1 * width);
    surface.printLine(QStringLiteral("Date:") + QLocale().toString(now, QStringLiteral("dd MMMM yyyy HH:mm")));
    rule(surface);
    // Nodes are numbered from 1 as they are added, so the first is missing just when the tree is
    // empty.
    if (!tree.node(1))
        throw PrintFailure{QStringLiteral("There are no search results to print.")};
    printNodes(tree.firstLevel(), 0, surface);
    surface.endDocument();
}

} // namespace folivar::search
