#pragma once

#include "formula_compiler.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace folivar::report {

// How a value is shown. Auto follows the field's type: dates as "29 Feb 2024",
// date-and-time values with the time, amounts as "1,234.50", yes/no as Yes or
// No. Initial is the first letter, capitalised; DaysOverdue the days from a
// date to the report's date, when there are any.
enum class Format { Auto, Text, Date, DateTime, Money, YesNo, Number, Weekday, DaysOverdue, Initial };

enum class Aggregate { None, Count, Sum, Distinct, Min, Max };

// A piece of a text template: fixed text, a field of the row, a column of
// the GLOBAL row, an aggregate over the rows in scope, or the report's date
// or title.
struct TextPiece {
    enum class Kind { Literal, Field, Global, Aggregate, Today, Title };
    Kind kind = Kind::Literal;
    QString text;                  // Literal: the text; Global: the column
    int field = -1;                // Field, and the field an aggregate reads
    Aggregate aggregate = Aggregate::None;
    Format format = Format::Auto;
    QString fallback;              // shown when a field or GLOBAL column is empty
};

// "Member {MEMBERS.MemberNo}: {count} loans", parsed once.
struct TextTemplate {
    std::vector<TextPiece> pieces;
    bool hasPlaceholders() const;
    // The single field this template shows, or -1 when it is more than one field.
    int onlyField() const;
};

struct TextLine {
    enum class Size { Small, Normal, Large, Title };
    TextTemplate text;
    Size size = Size::Normal;
    bool bold = false;
    bool italic = false;
    int align = 0;  // Qt::AlignLeft, AlignRight or AlignHCenter
    bool gapBefore = false;
};

struct JoinDef {
    bool left = false;
    QString table;  // schema spelling
    QList<QPair<QString, QString>> on;  // pairs of qualified SQL columns
};

struct SortKey {
    int field = -1;
    bool descending = false;
};

struct ChartDef {
    Aggregate value = Aggregate::Count;
    int field = -1;  // for Sum
    QString title;
};

struct GroupDef {
    int field = -1;
    bool byInitial = false;       // groups by the first letter of the field
    QList<SortKey> order;         // sorts the groups before their key
    QList<TextLine> header;
    QList<TextLine> footer;
    std::optional<TextTemplate> label;  // names the group in charts; else its first header line
    bool newPage = false;
    bool headings = false;        // column headings after the header
    Aggregate rank = Aggregate::None;  // orders the groups by this aggregate
    int rankField = -1;
    bool rankDescending = true;
    int top = 0;                  // keeps only the first groups; 0 keeps all
    std::optional<ChartDef> chart;  // bars of the groups one level down
};

struct ColumnDef {
    // What a group footer and the summary print under the column: nothing,
    // the count of rows, the sum of the column's field, or the column's own
    // aggregate over the footer's rows.
    enum class Total { None, Count, Sum, Same };

    QString heading;
    TextTemplate value;           // a field, a text, or an aggregate
    double width = 1;             // share of the page width
    int align = 0;                // 0: by the value (numbers right, text left)
    bool wrap = false;
    Total total = Total::None;
};

struct LabelPart {
    std::optional<TextLine> line;
    QList<int> barcodeFields;     // the first that is not empty is encoded
    bool barcodeText = false;     // prints the encoded text under the bars
};

struct LabelsDef {
    int across = 3;
    int down = 8;
    QList<LabelPart> parts;
};

// One report template: what it reads, how it sorts and groups the rows and
// how it prints them.
struct ReportTemplate {
    enum class Style { List, Letter, Labels };

    QString title;
    bool landscape = false;
    Style style = Style::List;
    QString from;                 // schema spelling
    QList<JoinDef> joins;
    bool distinct = false;
    QList<ReportField> fields;    // the report's fields, formulas' names for them
    QList<ReportField> joinColumns;  // the columns the joins read besides the fields
    QList<SortKey> sort;
    QList<GroupDef> groups;
    QList<ColumnDef> columns;
    bool details = true;
    int detailsWhen = -1;         // prints a detail row only when this field is not Null
    QList<TextLine> summary;
    std::optional<ChartDef> chart;
    std::optional<LabelsDef> labels;

    int fieldIndex(const QString& name) const;
    // Every column the report's statement reads, which a condition may use:
    // the fields, then the columns its joins read.
    QList<ReportField> conditionFields() const { return fields + joinColumns; }
};

} // namespace folivar::report
