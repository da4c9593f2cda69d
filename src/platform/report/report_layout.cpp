/*
 * Places a report's rows on pages as positioned items (texts, rules, boxes, bar codes), without
 * painting them. One Layout object serves one call: it fixes the column boxes and the page header,
 * then moves a vertical cursor down the last page as bands are added, opening a new page when a
 * band no longer fits. Bands reserve their height before they draw, because the reservation may
 * move the cursor to another page. Page footers come last, since they print the page count. Label
 * sheets share the frame but use a fixed grid of cells in place of the cursor.
 */
#include "report_layout.h"

#include "report_groups.h"
#include "report_values.h"

#include "platform/barcode/code39.h"

#include <QFontMetricsF>

#include <algorithm>

namespace folivar::report {

namespace {

const QColor Ink(Qt::black);
const QColor Grey(110, 110, 110);
const QColor RuleGrey(170, 170, 170);
const QColor Band(229, 234, 242);
const QColor BarColour(74, 111, 165);

// Space between neighbouring columns; placeColumns subtracts it from the page width before sharing
// out the rest.
constexpr double Gap = mm(2);

FontSpec specOf(const TextLine& line)
{
    TextSize size = TextSize::Normal;
    switch (line.size) {
    case TextLine::Size::Small: size = TextSize::Small; break;
    case TextLine::Size::Normal: size = TextSize::Normal; break;
    case TextLine::Size::Large: size = TextSize::Large; break;
    case TextLine::Size::Title: size = TextSize::Title; break;
    }
    return {size, line.bold, line.italic};
}

// Font height plus 18 % leading. wrappedHeight applies the same factor, so wrapped and single
// lines are spaced alike; change both together.
double lineHeight(FontSpec spec)
{
    return QFontMetricsF(reportFont(spec)).height() * 1.18;
}

PageItem textItem(const QRectF& rect, FontSpec font, int flags, const QString& s, const QColor& colour)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.font = font;
    item.flags = flags;
    item.rect = rect;
    item.text = s;
    item.colour = colour;
    return item;
}

// The resolved place of one column, held at the same index as its definition in the template.
struct ColumnBox {
    double x = 0;
    double width = 0;
    int align = Qt::AlignLeft;
};

// Keeps references to the template, rows and global values, so these must outlive it. run() moves
// the finished document out, which makes an object good for a single run.
class Layout {
public:
    Layout(const ReportTemplate& t, const std::vector<ReportRow>& rows, const QHash<QString, QVariant>& global,
           const QDateTime& printedAt)
        : t_(t), rows_(rows), global_(global), printedAt_(printedAt), filler_(t, rows, global, printedAt.date())
    {
        const QSizeF a4(mm(210), mm(297));
        doc_.title = t.title;
        doc_.landscape = t.landscape;
        // Landscape swaps the sides to 297 x 210 mm, so the right and bottom margins below are
        // taken from pageSize and not from a4.
        doc_.pageSize = t.landscape ? a4.transposed() : a4;
        left_ = mm(15);
        right_ = doc_.pageSize.width() - mm(15);
        top_ = mm(12);
        bottom_ = doc_.pageSize.height() - mm(12);
        // Column headings join the repeated page header only in list reports where no group prints
        // headings of its own; otherwise they would appear twice.
        headingsOnPage_ = t.style == ReportTemplate::Style::List && !t.columns.isEmpty()
                       && std::none_of(t.groups.begin(), t.groups.end(), [](const GroupDef& g) { return g.headings; });
    }

    ReportDocument run()
    {
        // The order matters: the header may contain column headings and needs the column boxes,
        // and newPage copies the finished header and starts at the bodyTop_ it set.
        placeColumns();
        buildPageHeader();
        newPage(false);
        if (t_.style == ReportTemplate::Style::Labels) {
            labels();
        } else {
            const GroupNode root = groupRows(t_, rows_);
            // Without rows the root has no children, so the chart, the loops and the summary below
            // add nothing and this note stands alone in the body.
            if (rows_.empty())
                noRecords();
            // Works on the groups after ranking and cutting, so the bars follow the order in which
            // the groups print.
            if (t_.chart && !root.children.empty())
                chart(*t_.chart, root.children, 0);
            if (t_.groups.isEmpty()) {
                for (int r = 0; r < int(rows_.size()); ++r)
                    detailRow(r, r + 1);
            } else {
                for (const GroupNode& g : root.children)
                    group(g, 0);
            }
            // The root spans all rows, so the summary also counts rows of groups that were cut
            // from the listing.
            summary(root);
        }
        finishPages();
        return std::move(doc_);
    }

private:
    static FontSpec body() { return {TextSize::Normal, false, false}; }
    static FontSpec small() { return {TextSize::Small, false, false}; }

    // Adds to the last page. With advance set, the cursor moves down by the height of the
    // rectangle and the page counts as used; cells that share a row leave it off, and the caller
    // moves the cursor once for the whole row.
    void text(const QRectF& rect, FontSpec font, int flags, const QString& s, const QColor& colour = Ink, bool advance = false)
    {
        doc_.pages.back().items.push_back(textItem(rect, font, flags, s, colour));
        if (advance) {
            y_ += rect.height();
            pageHasBody_ = true;
        }
    }

    void noRecords()
    {
        text(QRectF(left_, y_, right_ - left_, lineHeight(body())), {TextSize::Normal, false, true}, Qt::AlignLeft,
             QStringLiteral("No records were selected."), Grey, true);
    }

    // The into argument lets the header be built before a page exists and finished pages be
    // extended later; without it the rule goes to the last page.
    void rule(double x1, double x2, double y, double width, const QColor& colour, std::vector<PageItem>* into = nullptr)
    {
        PageItem item;
        item.kind = PageItem::Kind::Rule;
        item.rect = QRectF(x1, y, x2 - x1, width);
        item.colour = colour;
        (into ? *into : doc_.pages.back().items).push_back(std::move(item));
    }

    void box(const QRectF& rect, const QColor& colour, PageItem::Kind kind = PageItem::Kind::Box)
    {
        PageItem item;
        item.kind = kind;
        item.rect = rect;
        item.colour = colour;
        doc_.pages.back().items.push_back(std::move(item));
    }

    // ---- page frame ------------------------------------------------------

    void placeColumns()
    {
        double total = 0;
        for (const ColumnDef& c : t_.columns)
            total += c.width;
        // Column widths are relative weights, not lengths. On portrait A4 180 mm lie between the
        // margins; two columns of weight 1 and 3 share 178 mm after the gap and get 44.5 mm and
        // 133.5 mm.
        const double usable = right_ - left_ - Gap * std::max<qsizetype>(0, t_.columns.size() - 1);
        double x = left_;
        for (const ColumnDef& c : t_.columns) {
            ColumnBox b;
            b.x = x;
            b.width = usable * c.width / total;
            // Only a value made of a single numeric piece goes to the right by default; a number
            // combined with other pieces goes left. An alignment set in the template wins, zero
            // meaning that none is set.
            const bool numeric = c.value.pieces.size() == 1 && filler_.isNumeric(c.value.pieces.front());
            b.align = c.align ? c.align : numeric ? int(Qt::AlignRight) : int(Qt::AlignLeft);
            columns_.push_back(b);
            x += b.width + Gap;
        }
    }

    // Looks names up in upper case, so the map must hold its keys that way. A missing name gives
    // an empty string, which callers use to leave parts out.
    QString global(const char* column) const { return global_.value(QString::fromLatin1(column).toUpper()).toString().trimmed(); }

    // Builds the header once, for newPage to copy onto each page, and sets the limits bodyTop_ and
    // bodyBottom_ for the bands. Letters let the body run down to the margin because finishPages
    // gives them no footer.
    void buildPageHeader()
    {
        std::vector<PageItem> items;
        const auto add = [&items](const QRectF& rect, FontSpec font, int flags, const QString& s, const QColor& colour) {
            items.push_back(textItem(rect, font, flags, s, colour));
        };
        const double width = right_ - left_;
        double y = top_;
        if (t_.style == ReportTemplate::Style::Letter) {
            const FontSpec name{TextSize::Title, true, false};
            add(QRectF(left_, y, width, lineHeight(name)), name, Qt::AlignHCenter | Qt::AlignTop, global("CompanyName"), Ink);
            y += lineHeight(name);
            QStringList address;
            for (const char* column : {"Address1", "Address2", "Address3", "Address4"}) {
                // Empty parts are left out before joining, so the line shows no doubled or
                // trailing separators.
                if (!global(column).isEmpty())
                    address.append(global(column));
            }
            if (!global("Tel").isEmpty())
                address.append(QStringLiteral("Tel ") + global("Tel"));
            add(QRectF(left_, y, width, lineHeight(small())), small(), Qt::AlignHCenter | Qt::AlignTop,
                address.join(QStringLiteral(" · ")), Grey);
            y += lineHeight(small()) + mm(1.5);
            rule(left_, right_, y, 8, Ink, &items);
            y += mm(6);
            pageHeader_ = items;
            bodyTop_ = y;
            bodyBottom_ = bottom_;
            return;
        }
        const FontSpec company{TextSize::Large, true, false};
        const FontSpec title{TextSize::Title, true, false};
        // The company name and the print date share one rectangle from opposite ends, both aligned
        // to its bottom edge because their font sizes differ.
        add(QRectF(left_, y, width, lineHeight(company)), company, Qt::AlignLeft | Qt::AlignBottom, global("CompanyName"), Ink);
        add(QRectF(left_, y, width, lineHeight(company)), small(), Qt::AlignRight | Qt::AlignBottom,
            QStringLiteral("Printed ") + formatValue(printedAt_, FieldType::DateTime, Format::Auto, filler_.today()), Grey);
        y += lineHeight(company);
        add(QRectF(left_, y, width, lineHeight(title)), title, Qt::AlignLeft | Qt::AlignTop, t_.title, Ink);
        y += lineHeight(title) + mm(0.5);
        rule(left_, right_, y, 8, Ink, &items);
        y += mm(2);
        if (headingsOnPage_) {
            headingItems(items, y);
            // Must cover what headingItems draws: one line of the heading font and the thin rule
            // 0.4 mm below it.
            y += lineHeight({TextSize::Small, true, false}) + mm(1.5);
        }
        pageHeader_ = items;
        bodyTop_ = y + mm(1);
        // Sets aside one small line above the bottom margin plus 3 mm. finishPages puts its rule 1
        // mm above that line, so it stays clear of the body.
        const double footer = bottom_ - lineHeight(small());
        bodyBottom_ = footer - mm(3);
    }

    // Serves both the page header and groups with their own headings, hence the target list.
    // Headings are shortened to the column width and not wrapped, since both callers allow for one
    // line. It leaves the cursor alone; callers add the height themselves.
    void headingItems(std::vector<PageItem>& items, double y)
    {
        const FontSpec font{TextSize::Small, true, false};
        const QFontMetricsF metrics(reportFont(font));
        for (int i = 0; i < int(t_.columns.size()); ++i)
            items.push_back(textItem(QRectF(columns_[i].x, y, columns_[i].width, lineHeight(font)), font,
                                     columns_[i].align | Qt::AlignBottom,
                                     metrics.elidedText(t_.columns[i].heading, Qt::ElideRight, columns_[i].width), Ink));
        rule(left_, right_, y + lineHeight(font) + mm(0.4), 4, RuleGrey, &items);
    }

    // continuing is true when a band ran out of room and false for a wanted fresh page. Only the
    // first case, in list reports, repeats the labels of the groups still open.
    void newPage(bool continuing)
    {
        doc_.pages.push_back({pageHeader_});
        y_ = bodyTop_;
        pageHasBody_ = false;
        if (!continuing || t_.style != ReportTemplate::Style::List)
            return;
        const FontSpec font{TextSize::Small, true, true};
        for (const QString& open : openGroups_)
            text(QRectF(left_, y_, right_ - left_, lineHeight(font)), font, Qt::AlignLeft | Qt::AlignVCenter,
                 open + QStringLiteral(" (continued)"), Grey, true);
        // The repeated labels went through text(), which marked the page as used. Clearing the
        // mark keeps ensure from breaking again and leaving a page that holds nothing but these
        // labels.
        pageHasBody_ = false;
    }

    // Room for a band of this height, on a new page when the page is full.
    void ensure(double height)
    {
        // On a page without body the band is placed even if it is too tall, because another page
        // would offer no more room. This bounds the number of breaks to one per call.
        if (y_ + height > bodyBottom_ && pageHasBody_)
            newPage(true);
    }

    void finishPages()
    {
        // Taken once all bands are placed: a text like "Page 1 of 3" needs the final number of
        // pages.
        const int count = int(doc_.pages.size());
        if (t_.style == ReportTemplate::Style::Letter)
            return;
        const double h = lineHeight(small());
        const double y = bottom_ - h;
        for (int i = 0; i < count; ++i) {
            std::vector<PageItem>& items = doc_.pages[i].items;
            rule(left_, right_, y - mm(1), 4, RuleGrey, &items);
            items.push_back(textItem(QRectF(left_, y, (right_ - left_) * 0.7, h), small(), Qt::AlignLeft | Qt::AlignVCenter,
                                     t_.title, Grey));
            items.push_back(textItem(QRectF(left_, y, right_ - left_, h), small(), Qt::AlignRight | Qt::AlignVCenter,
                                     QStringLiteral("Page %1 of %2").arg(i + 1).arg(count), Grey));
        }
    }

    // ---- bands -----------------------------------------------------------

    static bool skipped(const TextLine& line, const QString& s)
    {
        // A line whose placeholders leave it blank is dropped together with its height. A blank
        // line without placeholders is kept and so works as a spacer, and fixed words beside an
        // empty placeholder keep the line too.
        return line.text.hasPlaceholders() && s.trimmed().isEmpty();
    }

    // Height that s needs at the given width, never less than one line. Text that fits and has no
    // line break returns early without the wrapping measurement; for the rest the very tall
    // rectangle leaves the height unlimited.
    double wrappedHeight(FontSpec font, const QString& s, double width) const
    {
        const double one = lineHeight(font);
        if (s.isEmpty())
            return one;
        const QFontMetricsF metrics(reportFont(font));
        if (metrics.horizontalAdvance(s) <= width && !s.contains(u'\n'))
            return one;
        const double h = metrics.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, s).height();
        return std::max(one, h * 1.18);
    }

    // A free text line across the page (group headers and footers, letters).
    void textLine(const TextLine& line, const QString& s, const QColor& band = QColor())
    {
        const FontSpec font = specOf(line);
        // The gap is added before the room check. If that opens a new page, the cursor is reset
        // and the gap vanishes, so the line starts at the top of the body.
        if (line.gapBefore)
            y_ += lineHeight(body()) * 0.6;
        const double width = right_ - left_;
        const double h = wrappedHeight(font, s, width);
        ensure(h);
        // Added after ensure, so band and text land on the same page, and before the text, so that
        // it comes first in item order.
        if (band.isValid())
            box(QRectF(left_ - mm(1), y_, width + mm(2), h), band);
        text(QRectF(left_, y_, width, h), font, (line.align ? line.align : int(Qt::AlignLeft)) | Qt::AlignVCenter | Qt::TextWordWrap,
             s, Ink, true);
    }

    // Entry i of the result belongs to lines[i]. Skipped lines keep their entry, since callers
    // walk both lists with one index.
    QStringList lineTexts(const QList<TextLine>& lines, int first, int last) const
    {
        QStringList texts;
        for (const TextLine& l : lines)
            texts.append(filler_.text(l.text, first, last));
        return texts;
    }

    // Adds up what textLine will use for the same lines, so that group() can reserve a whole
    // header at once. A change to the spacing in textLine must be repeated here.
    double linesHeight(const QList<TextLine>& lines, const QStringList& texts) const
    {
        double h = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (!skipped(lines[i], texts[i]))
                h += wrappedHeight(specOf(lines[i]), texts[i], right_ - left_) + (lines[i].gapBefore ? lineHeight(body()) * 0.6 : 0);
        }
        return h;
    }

    // Prints one table row for the range: a single record, or a whole group when group() condenses
    // it into one line. The tallest wrapping cell sets the height of all cells, and since room is
    // reserved once for the row, it is not split between pages.
    void detailRow(int first, int last)
    {
        const int n = int(t_.columns.size());
        QStringList texts;
        double h = lineHeight(body());
        for (int i = 0; i < n; ++i) {
            texts.append(filler_.text(t_.columns[i].value, first, last));
            if (t_.columns[i].wrap)
                h = std::max(h, wrappedHeight(body(), texts[i], columns_[i].width));
        }
        ensure(h);
        const QFontMetricsF& metrics = bodyMetrics();
        for (int i = 0; i < n; ++i) {
            const ColumnBox& c = columns_[i];
            QString s = texts[i];
            int flags = c.align | Qt::AlignTop;
            if (t_.columns[i].wrap)
                flags |= Qt::TextWordWrap;
            else if (textWidth(body(), s) > c.width) {
                // Keeps the full value with its column index before it is shortened, so the
                // finished document records what was cut.
                doc_.cutValues.push_back({i, s});
                s = metrics.elidedText(s, Qt::ElideRight, c.width);
            }
            text(QRectF(c.x, y_, c.width, h), body(), flags, s);
        }
        y_ += h;
        pageHasBody_ = true;
    }

    // Created on first use and then kept, which saves building the font metrics again for each
    // row.
    const QFontMetricsF& bodyMetrics()
    {
        if (!bodyMetrics_)
            bodyMetrics_.emplace(reportFont(body()));
        return *bodyMetrics_;
    }

    bool hasTotals() const
    {
        return std::any_of(t_.columns.begin(), t_.columns.end(), [](const ColumnDef& c) { return c.total != ColumnDef::Total::None; });
    }

    // A footer or summary line, carrying the column totals of its scope.
    void totalsLine(const TextLine& line, const QString& s, int first, int last)
    {
        const FontSpec font = specOf(line);
        // The line's own text must end before the leftmost column that has a total. With totals in
        // the third and fifth columns it stops one gap before the third.
        double textRight = right_;
        for (int i = 0; i < int(t_.columns.size()); ++i) {
            if (t_.columns[i].total != ColumnDef::Total::None)
                textRight = std::min(textRight, columns_[i].x - Gap);
        }
        if (line.gapBefore)
            y_ += lineHeight(body()) * 0.6;
        const double h = lineHeight(font);
        ensure(h);
        const FontSpec totalFont{font.size, true, false};
        for (int i = 0; i < int(t_.columns.size()); ++i) {
            const ColumnDef& c = t_.columns[i];
            QString value;
            switch (c.total) {
            // Here continue acts on the loop, not the switch: a column without a total gets
            // neither the rule nor the text below.
            case ColumnDef::Total::None: continue;
            case ColumnDef::Total::Count: value = QString::number(last - first); break;
            case ColumnDef::Total::Same: value = filler_.text(c.value, first, last); break;
            case ColumnDef::Total::Sum: {
                // A Sum column must consist of exactly one field, because the field's index and
                // the format of the first piece are used directly.
                const int field = c.value.onlyField();
                value = formatValue(aggregateOf(rows_, first, last, Aggregate::Sum, field, t_.fields[field].type),
                                    t_.fields[field].type, c.value.pieces.front().format, filler_.today());
                break;
            }
            }
            rule(columns_[i].x, columns_[i].x + columns_[i].width, y_, 4, RuleGrey);
            text(QRectF(columns_[i].x, y_, columns_[i].width, h), totalFont, columns_[i].align | Qt::AlignVCenter, value);
        }
        // If the first column has a total, textRight lies 2 mm left of the margin; the floor of 10
        // mm prevents a negative width. Only this last call advances the cursor, so the totals and
        // the text share one row.
        text(QRectF(left_, y_, std::max(textRight - left_, mm(10)), h), font,
             (line.align ? line.align : int(Qt::AlignLeft)) | Qt::AlignVCenter, s, Ink, true);
    }

    void footerLines(const QList<TextLine>& lines, int first, int last)
    {
        const QStringList texts = lineTexts(lines, first, last);
        // Column totals go on the first line that is not skipped, and later lines are plain text.
        // If there are no lines, or all are skipped, no totals are printed.
        bool totalsDone = false;
        for (int i = 0; i < lines.size(); ++i) {
            if (skipped(lines[i], texts[i]))
                continue;
            if (!totalsDone && hasTotals()) {
                totalsLine(lines[i], texts[i], first, last);
                totalsDone = true;
            } else {
                textLine(lines[i], texts[i]);
            }
        }
    }

    // Tries the label, then the first header line, then the key field of the group's first row.
    // The group must hold at least one row, which groupRows ensures for the groups it splits off.
    // The last case shows the value as stored: a group of "Smith" and "SMITH" is named after
    // whichever comes first.
    QString groupLabel(int level, const GroupNode& node) const
    {
        const GroupDef& g = t_.groups[level];
        if (g.label)
            return filler_.text(*g.label, node.first, node.last);
        if (!g.header.isEmpty())
            return filler_.text(g.header.front().text, node.first, node.last);
        const ReportField& f = t_.fields[g.field];
        return formatValue(rows_[node.first][g.field], f.type, Format::Auto, filler_.today());
    }

    void group(const GroupNode& node, int level)
    {
        const GroupDef& g = t_.groups[level];
        // Without details the innermost groups become the table rows themselves. The early return
        // means that header, footer, chart and page break settings of that level have no effect.
        const bool lineLevel = !t_.details && level == int(t_.groups.size()) - 1;
        if (lineLevel) {
            detailRow(node.first, node.last);
            return;
        }
        // Checking for body content avoids an empty page when the group would start on a fresh
        // page anyway.
        if (g.newPage && pageHasBody_)
            newPage(false);
        const QStringList texts = lineTexts(g.header, node.first, node.last);
        const double headingsHeight = g.headings ? lineHeight({TextSize::Small, true, false}) + mm(2) : 0;
        // Reserves header, headings and one and a half body lines together, so that a header is
        // not left alone at the foot of a page.
        ensure(linesHeight(g.header, texts) + headingsHeight + lineHeight(body()) * 1.5);
        bool first = true;
        for (int i = 0; i < g.header.size(); ++i) {
            if (skipped(g.header[i], texts[i]))
                continue;
            // Only the first printed header line of an outermost group in a list report is shaded.
            const bool banded = first && level == 0 && t_.style == ReportTemplate::Style::List;
            textLine(g.header[i], texts[i], banded ? Band : QColor());
            first = false;
        }
        if (!g.header.isEmpty())
            y_ += mm(0.8);
        if (g.headings) {
            ensure(headingsHeight + lineHeight(body()));
            headingItems(doc_.pages.back().items, y_);
            y_ += headingsHeight;
        }
        // Pushed after the header is printed, so a page break before this point does not announce
        // the group as continued. From here until removeLast, newPage repeats the label.
        openGroups_.append(texts.isEmpty() ? groupLabel(level, node) : texts.front());
        // The bars stand for the child groups, so their labels must come from the definition one
        // level down.
        if (g.chart && !node.children.empty())
            chart(*g.chart, node.children, level + 1);
        if (level + 1 < int(t_.groups.size())) {
            for (const GroupNode& child : node.children)
                group(child, level + 1);
        } else {
            for (int r = node.first; r < node.last; ++r) {
                // When detailsWhen is not negative it is the index of a field that must not be
                // Null for the row to print. Rows left out here still count in the footer, which
                // works on the whole range.
                if (t_.detailsWhen < 0 || !rows_[r][t_.detailsWhen].isNull())
                    detailRow(r, r + 1);
            }
        }
        // Closed before the footer: if the footer falls on a new page, only the enclosing groups
        // are repeated there as continued.
        openGroups_.removeLast();
        footerLines(g.footer, node.first, node.last);
        y_ += level == 0 ? mm(3) : mm(1.5);
    }

    void summary(const GroupNode& root)
    {
        if (t_.summary.isEmpty() || rows_.empty())
            return;
        // Keeps the closing rule on the same page as a first summary line of normal size.
        ensure(lineHeight(body()) * 2);
        rule(left_, right_, y_ + mm(0.5), 6, Ink);
        y_ += mm(1.5);
        footerLines(t_.summary, root.first, root.last);
    }

    // Draws one horizontal bar per group, scaled so that the largest value fills barMax. With
    // values 50 and 200 the bars take a quarter and all of it.
    void chart(const ChartDef& c, const std::vector<GroupNode>& groups, int level)
    {
        struct Bar {
            QString label;
            double value;
            QString shown;
        };
        const FieldType type = c.field >= 0 ? t_.fields[c.field].type : FieldType::Number;
        std::vector<Bar> bars;
        double top = 0;
        for (const GroupNode& g : groups) {
            const QVariant v = aggregateOf(rows_, g.first, g.last, c.value, c.field, type);
            const double value = numberOf(v);
            // A count is a plain number whatever the type of the field counted, so it must not
            // take that field's format.
            bars.push_back({groupLabel(level, g), value,
                            formatValue(v, c.value == Aggregate::Count ? FieldType::Number : type, Format::Auto, filler_.today())});
            top = std::max(top, value);
        }
        // When no value is above zero this avoids a division by zero. Negative values get a bar of
        // width zero further down but still show their label and figure.
        if (top <= 0)
            top = 1;
        const FontSpec titleFont{TextSize::Normal, true, false};
        const double rowH = mm(6);
        // Holds the title together with up to three bars; the bars then break onto new pages one
        // at a time.
        ensure(lineHeight(titleFont) + rowH * std::min<double>(3, bars.size()));
        text(QRectF(left_, y_, right_ - left_, lineHeight(titleFont)), titleFont, Qt::AlignLeft | Qt::AlignVCenter, c.title,
             Ink, true);
        y_ += mm(1);
        const double labelW = (right_ - left_) * 0.32;
        const double valueW = mm(24);
        const double barX = left_ + labelW + mm(2);
        // On portrait A4 the label takes 57.6 mm of the 180 mm and the bars start 59.6 mm from the
        // margin, which leaves 95.4 mm for the longest one.
        const double barMax = right_ - valueW - barX - mm(1);
        const QFontMetricsF metrics(reportFont(small()));
        for (const Bar& b : bars) {
            ensure(rowH);
            text(QRectF(left_, y_, labelW, rowH), small(), Qt::AlignRight | Qt::AlignVCenter,
                 metrics.elidedText(b.label, Qt::ElideRight, labelW));
            const double w = std::max(0.0, barMax * b.value / top);
            box(QRectF(barX, y_ + mm(1), w, rowH - mm(2)), BarColour);
            text(QRectF(barX + w + mm(1.5), y_, valueW, rowH), small(), Qt::AlignLeft | Qt::AlignVCenter, b.shown);
            y_ += rowH;
            pageHasBody_ = true;
        }
        y_ += mm(4);
    }

    // ---- labels ----------------------------------------------------------

    void labels()
    {
        // A template in the Labels style must have its labels definition set, and both across and
        // down must be at least 1, since they divide the page below.
        const LabelsDef& l = *t_.labels;
        const double cellW = (right_ - left_) / l.across;
        const double cellH = (bodyBottom_ - bodyTop_) / l.down;
        const double pad = mm(2.5);
        const int perPage = l.across * l.down;
        if (rows_.empty())
            noRecords();
        for (int r = 0; r < int(rows_.size()); ++r) {
            const int slot = r % perPage;
            if (slot == 0 && r > 0)
                newPage(false);
            const QRectF cell(left_ + (slot % l.across) * cellW, bodyTop_ + (slot / l.across) * cellH, cellW, cellH);
            box(cell.adjusted(mm(0.5), mm(0.5), -mm(0.5), -mm(0.5)), RuleGrey, PageItem::Kind::Frame);
            const double width = cell.width() - 2 * pad;
            double y = cell.top() + pad;
            for (const LabelPart& part : l.parts) {
                if (part.line) {
                    const FontSpec font = specOf(*part.line);
                    const QString s = QFontMetricsF(reportFont(font))
                                          .elidedText(filler_.text(part.line->text, r, r + 1), Qt::ElideRight, width);
                    const double h = lineHeight(font);
                    text(QRectF(cell.left() + pad, y, width, h), font,
                         (part.line->align ? part.line->align : int(Qt::AlignHCenter)) | Qt::AlignVCenter, s);
                    y += h;
                    continue;
                }
                QString value;
                // The first listed field that is not blank supplies the bar code; later fields are
                // fallbacks.
                for (int f : part.barcodeFields) {
                    value = formatValue(rows_[r][f], t_.fields[f].type, Format::Text, filler_.today()).trimmed();
                    if (!value.isEmpty())
                        break;
                }
                const double textH = part.barcodeText ? lineHeight(small()) : 0;
                // At most 11 mm, or whatever is left in the cell once the padding and the printed
                // text below the bars are held back.
                const double h = std::min(mm(11), cell.bottom() - pad - y - textH);
                // The encoding serves here only as a test of whether the value can be encoded; the
                // item carries the plain text. A value that fails gets a note of the same height,
                // so the parts below do not shift.
                if (barcode::encodeCode39(value)) {
                    PageItem item;
                    item.kind = PageItem::Kind::Barcode;
                    item.rect = QRectF(cell.left() + pad, y + mm(0.5), width, h - mm(1));
                    item.text = value;
                    doc_.pages.back().items.push_back(std::move(item));
                } else {
                    text(QRectF(cell.left() + pad, y, width, h), {TextSize::Small, false, true}, Qt::AlignCenter,
                         QStringLiteral("(no bar code)"), Grey);
                }
                y += h;
                if (part.barcodeText) {
                    text(QRectF(cell.left() + pad, y, width, textH), small(), Qt::AlignHCenter | Qt::AlignVCenter, value);
                    y += textH;
                }
            }
            pageHasBody_ = true;
        }
    }

    const ReportTemplate& t_;
    const std::vector<ReportRow>& rows_;
    const QHash<QString, QVariant>& global_;
    QDateTime printedAt_;
    TextFiller filler_;
    ReportDocument doc_;
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    // bodyTop_ and bodyBottom_ bound the bands, and y_ is where the next one starts on the last
    // page. Labels take their positions from the bounds and leave y_ alone.
    double bodyTop_ = 0, bodyBottom_ = 0, y_ = 0;
    bool headingsOnPage_ = false;
    // False while the page holds nothing but its header and repeated group labels. ensure and
    // group() read it to avoid blank pages.
    bool pageHasBody_ = false;
    std::vector<ColumnBox> columns_;
    std::vector<PageItem> pageHeader_;
    // Labels of the groups now being printed, outermost first; each push in group() is paired with
    // a removal.
    QStringList openGroups_;
    std::optional<QFontMetricsF> bodyMetrics_;
};

} // namespace

// Rows print in the order given, apart from groups that are ranked, so the caller must sort them
// by the group fields beforehand. No state is carried from one call to the next.
ReportDocument layoutReport(const ReportTemplate& t, const std::vector<ReportRow>& rows,
                            const QHash<QString, QVariant>& global, const QDateTime& printedAt)
{
    return Layout(t, rows, global, printedAt).run();
}

} // namespace folivar::report
