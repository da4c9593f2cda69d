/*
 * Turns a template's text into a ReportTemplate, one line at a time, and stops with a ReportError
 * at the first thing it cannot accept. Each line is cut into tokens, which topLine() or
 * blockLine() consumes through a shared cursor while resolving names against the schema and
 * filling the template. Lines depend on those before them: a table must be named by from or join
 * before its columns are used, and an indented line belongs to the group or labels line above it.
 * Rules about the template as a whole are checked after the last line.
 */
#include "template_parser.h"

#include "report_error.h"

#include "platform/db/schema_info.h"

#include <Qt>

namespace folivar::report {

namespace {

// The quotes themselves are dropped, so the flag is what tells a quoted text from a bare word:
// count is an aggregate, "count" is a text.
struct Token {
    QString text;
    bool quoted = false;
};

// parse() moves the finished template out of t_, so one object serves one call. The schema is held
// by reference and must outlive the parser.
class TemplateParser {
public:
    TemplateParser(const QString& text, const SchemaCatalogue& schema) : schema_(schema), lines_(text.split(u'\n')) {}

    ReportTemplate parse()
    {
        // Blank lines may come before the signature, but comment lines may not: the first line
        // with anything on it has to be the signature.
        int first = 0;
        while (first < lines_.size() && lines_[first].trimmed().isEmpty())
            ++first;
        if (first >= lines_.size() || lines_[first].trimmed() != QLatin1String(TemplateSignature))
            throw ReportError(ReportError::Kind::Template, QStringLiteral("The file is not a Folivar report template."));
        for (lineNo_ = first + 1; lineNo_ < lines_.size(); ++lineNo_) {
            const QString& raw = lines_[lineNo_];
            // Trimming also removes the "\r" that each line of a CRLF text keeps after the split
            // at "\n".
            const QString trimmed = raw.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
                continue;
            tokens_ = tokenize(trimmed);
            pos_ = 0;
            // Indentation is read from the raw line, as the trimmed one has lost it. front() is
            // valid because a line that trims to something is not empty.
            const bool indented = raw.front().isSpace();
            if (indented)
                blockLine();
            else
                topLine();
            // The handlers stop once they have what they need, so leftovers are caught here:
            // "distinct yes" fails on "yes".
            if (pos_ < tokens_.size())
                fail(QStringLiteral("\"%1\" is not understood here").arg(tokens_[pos_].text));
        }
        // The loop leaves the index one past the end. Setting it back makes errors from check()
        // name the last line: for 12 lines, 12 and not 13.
        lineNo_ = lines_.size() - 1;
        check();
        return std::move(t_);
    }

private:
    enum class Block { None, Group, Labels };

    [[noreturn]] void fail(const QString& what) const
    {
        // The index counts from 0, the message from 1. The number is filled in before the text, so
        // a "%1" that the text quotes from the template is left as it stands.
        throw ReportError(ReportError::Kind::Template, QStringLiteral("Line %1: %2.").arg(lineNo_ + 1).arg(what));
    }

    // Cuts a line into quoted texts, single "," and "=" signs, and words that run up to a space, a
    // sign or a quote. Signs need no spaces around them: A.x=B.y gives three tokens.
    std::vector<Token> tokenize(const QString& line) const
    {
        std::vector<Token> tokens;
        int i = 0;
        const int n = int(line.size());
        while (i < n) {
            const QChar c = line[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == u'"') {
                Token t{QString(), true};
                int j = i + 1;
                for (;;) {
                    if (j >= n)
                        fail(QStringLiteral("a text is not closed"));
                    // Two quotes in a row stand for one quote within the text, and a single one
                    // closes it: "a ""b""" is read as a "b".
                    if (line[j] == u'"') {
                        if (j + 1 < n && line[j + 1] == u'"') {
                            t.text += u'"';
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    t.text += line[j++];
                }
                tokens.push_back(t);
                i = j + 1;
            } else if (c == u',' || c == u'=') {
                tokens.push_back({QString(c), false});
                ++i;
            } else {
                int j = i;
                while (j < n && !line[j].isSpace() && line[j] != u',' && line[j] != u'=' && line[j] != u'"')
                    ++j;
                tokens.push_back({line.mid(i, j - i), false});
                i = j;
            }
        }
        return tokens;
    }

    bool atEnd() const { return pos_ >= tokens_.size(); }

    // Looks without moving the cursor, so an optional word can be tried and left for whoever reads
    // next. A quoted token never matches a keyword.
    bool peekWord(const char* word) const
    {
        return !atEnd() && !tokens_[pos_].quoted && tokens_[pos_].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    bool takeWord(const char* word)
    {
        if (!peekWord(word))
            return false;
        ++pos_;
        return true;
    }

    void expectWord(const char* expected)
    {
        if (!takeWord(expected))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(expected)));
    }

    QString word(const char* what)
    {
        if (atEnd() || tokens_[pos_].quoted)
            fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
        return tokens_[pos_++].text;
    }

    QString quoted(const char* what)
    {
        if (atEnd() || !tokens_[pos_].quoted)
            fail(QStringLiteral("%1 in double quotes expected").arg(QLatin1String(what)));
        return tokens_[pos_++].text;
    }

    // Accepts 0, so callers that need at least 1 test for it themselves. A value too large for an
    // int fails like any other text that is not a number.
    int number(const char* what)
    {
        bool ok = false;
        const int value = word(what).toInt(&ok);
        if (!ok || value < 0)
            fail(QStringLiteral("%1 must be a whole number").arg(QLatin1String(what)));
        return value;
    }

    // A table of the report, by its name without regard to case.
    std::optional<QString> reportTable(const QString& name) const
    {
        // Only tables named on the lines read so far are found. The result has the schema's
        // spelling, whatever the template wrote.
        if (!t_.from.isEmpty() && t_.from.compare(name, Qt::CaseInsensitive) == 0)
            return t_.from;
        for (const JoinDef& j : t_.joins) {
            if (j.table.compare(name, Qt::CaseInsensitive) == 0)
                return j.table;
        }
        return std::nullopt;
    }

    // A table of the schema, by its name without regard to case.
    QString schemaTable(const QString& name) const
    {
        const std::optional<QString> table = schema_.table(name);
        if (!table)
            fail(QStringLiteral("there is no table %1").arg(name));
        return *table;
    }

    // The form used in SQL, where the column part goes through db::sqlColumnName(). A field's name
    // is built separately and keeps the schema's plain spelling.
    static QString sqlColumn(const SchemaColumn& c)
    {
        return c.table + u'.' + db::sqlColumnName(c.column);
    }

    SchemaColumn tableColumn(const QString& qualified) const
    {
        // The split is at the first dot: ISSUES.DateReturned gives the table ISSUES and the column
        // DateReturned. No dot (-1) and a leading dot (0) are both refused.
        const qsizetype dot = qualified.indexOf(u'.');
        if (dot <= 0)
            fail(QStringLiteral("\"%1\" is not of the form TABLE.Column").arg(qualified));
        const QString tableName = qualified.left(dot);
        const std::optional<QString> table = reportTable(tableName);
        if (!table)
            fail(QStringLiteral("the table %1 is not one of this report's tables").arg(tableName));
        const std::optional<SchemaColumn> column = schema_.column(*table, qualified.mid(dot + 1));
        // A binary column gets the same answer as a missing one, so neither a field nor a join
        // condition can read it.
        if (!column || column->type == FieldType::Binary)
            fail(QStringLiteral("%1 has no column %2").arg(*table, qualified.mid(dot + 1)));
        return *column;
    }

    // The field of that name, declared now from the schema when it is new.
    int field(const QString& name)
    {
        // Names already in the list come first, so a name declared with "=" wins over a schema
        // column of the same name. Fields are only ever appended here, which keeps the returned
        // indexes valid for the rest of the parse.
        const int known = t_.fieldIndex(name);
        if (known >= 0)
            return known;
        const SchemaColumn c = tableColumn(name);
        t_.fields.append({c.table + u'.' + c.column, sqlColumn(c), c.type});
        return int(t_.fields.size()) - 1;
    }

    Format format(const QString& name) const
    {
        static const QList<QPair<QString, Format>> formats{
            {QStringLiteral("text"), Format::Text},       {QStringLiteral("date"), Format::Date},
            {QStringLiteral("datetime"), Format::DateTime}, {QStringLiteral("money"), Format::Money},
            {QStringLiteral("yesno"), Format::YesNo},     {QStringLiteral("number"), Format::Number},
            {QStringLiteral("weekday"), Format::Weekday}, {QStringLiteral("days-overdue"), Format::DaysOverdue},
            {QStringLiteral("initial"), Format::Initial}};
        for (const auto& [word, f] : formats) {
            if (name.compare(word, Qt::CaseInsensitive) == 0)
                return f;
        }
        fail(QStringLiteral("\"%1\" is not a format").arg(name));
    }

    // None means that the word is no aggregate, which lets callers tell an aggregate from a field.
    // The two cannot clash, because field names contain a dot.
    static Aggregate aggregateWord(const QString& w)
    {
        if (w.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0)
            return Aggregate::Count;
        if (w.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0)
            return Aggregate::Sum;
        if (w.compare(QLatin1String("distinct"), Qt::CaseInsensitive) == 0)
            return Aggregate::Distinct;
        if (w.compare(QLatin1String("min"), Qt::CaseInsensitive) == 0)
            return Aggregate::Min;
        if (w.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0)
            return Aggregate::Max;
        return Aggregate::None;
    }

    // Only sum needs a numeric field; count, distinct, min and max take a field of any type.
    void checkSummable(Aggregate a, int fieldIndex)
    {
        if (a == Aggregate::Sum && !holdsNumbers(t_.fields[fieldIndex].type))
            fail(QStringLiteral("%1 holds no amounts to sum").arg(t_.fields[fieldIndex].name));
    }

    // The field of that name as an aggregate reads it.
    int aggregateField(Aggregate a, const QString& name)
    {
        const int f = field(name);
        checkSummable(a, f);
        return f;
    }

    // One placeholder between braces.
    TextPiece placeholder(const QString& inside)
    {
        TextPiece p;
        QString body = inside.trimmed();
        // The fallback is cut off before the format, so it may contain a colon:
        // {ISSUES.DateReturned:date|out: yes} gives the fallback "out: yes", then the format date,
        // then the field. Spaces straight after the bar are kept as part of the fallback.
        const qsizetype bar = body.indexOf(u'|');
        if (bar >= 0) {
            p.fallback = body.mid(bar + 1);
            body = body.left(bar).trimmed();
        }
        const qsizetype colon = body.indexOf(u':');
        if (colon >= 0) {
            p.format = format(body.mid(colon + 1).trimmed());
            body = body.left(colon).trimmed();
        }
        // A single word is tried as today, title, count and a GLOBAL column before it is taken for
        // a field; two words must start with an aggregate. A lone "sum" thus reaches field() and
        // fails there for want of a dot.
        const QStringList words = body.split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 1 && words[0].compare(QLatin1String("today"), Qt::CaseInsensitive) == 0) {
            p.kind = TextPiece::Kind::Today;
        } else if (words.size() == 1 && words[0].compare(QLatin1String("title"), Qt::CaseInsensitive) == 0) {
            p.kind = TextPiece::Kind::Title;
        } else if (words.size() == 1 && aggregateWord(words[0]) == Aggregate::Count) {
            p.kind = TextPiece::Kind::Aggregate;
            p.aggregate = Aggregate::Count;
        } else if (words.size() == 2 && aggregateWord(words[0]) != Aggregate::None) {
            p.kind = TextPiece::Kind::Aggregate;
            p.aggregate = aggregateWord(words[0]);
            p.field = aggregateField(p.aggregate, words[1]);
        } else if (words.size() == 1 && words[0].startsWith(QLatin1String("GLOBAL."), Qt::CaseInsensitive)) {
            // The 7 skips "GLOBAL.". The schema is asked directly, so GLOBAL need not be among the
            // report's tables, and the piece keeps the schema's spelling of the column.
            const std::optional<SchemaColumn> c = schema_.column(QStringLiteral("GLOBAL"), words[0].mid(7));
            if (!c)
                fail(QStringLiteral("GLOBAL has no column %1").arg(words[0].mid(7)));
            p.kind = TextPiece::Kind::Global;
            p.text = c->column;
        } else if (words.size() == 1) {
            p.kind = TextPiece::Kind::Field;
            p.field = field(words[0]);
        } else {
            fail(QStringLiteral("\"{%1}\" is not a field, an aggregate, {today} or {title}").arg(inside));
        }
        if (!p.fallback.isEmpty() && p.kind != TextPiece::Kind::Field && p.kind != TextPiece::Kind::Global)
            fail(QStringLiteral("only a field or a GLOBAL column has a text for when it is empty"));
        return p;
    }

    // Splits a text at its placeholders: "Back {ISSUES.DateReturned}!" becomes the literal "Back
    // ", a field and the literal "!". A "}" with no "{" before it is ordinary text.
    TextTemplate textTemplate(const QString& text)
    {
        TextTemplate result;
        QString literal;
        int i = 0;
        while (i < text.size()) {
            if (text[i] == u'{') {
                const qsizetype close = text.indexOf(u'}', i + 1);
                if (close < 0)
                    fail(QStringLiteral("a \"{\" is not closed"));
                if (!literal.isEmpty())
                    result.pieces.push_back({TextPiece::Kind::Literal, literal, -1, Aggregate::None, Format::Auto, {}});
                literal.clear();
                result.pieces.push_back(placeholder(text.mid(i + 1, close - i - 1)));
                i = int(close) + 1;
            } else {
                literal += text[i++];
            }
        }
        // An empty text still gives one empty literal, so the result has at least one piece and
        // its front can be read.
        if (!literal.isEmpty() || result.pieces.empty())
            result.pieces.push_back({TextPiece::Kind::Literal, literal, -1, Aggregate::None, Format::Auto, {}});
        return result;
    }

    // Styles follow the text in any order. Bold, italic and gap combine, while of several sizes or
    // alignments the last one counts.
    TextLine textLine()
    {
        TextLine line;
        line.text = textTemplate(quoted("a text"));
        while (!atEnd()) {
            const QString w = word("a style").toLower();
            if (w == QLatin1String("bold"))
                line.bold = true;
            else if (w == QLatin1String("italic"))
                line.italic = true;
            else if (w == QLatin1String("small"))
                line.size = TextLine::Size::Small;
            else if (w == QLatin1String("large"))
                line.size = TextLine::Size::Large;
            else if (w == QLatin1String("title"))
                line.size = TextLine::Size::Title;
            else if (w == QLatin1String("right"))
                line.align = Qt::AlignRight;
            else if (w == QLatin1String("center"))
                line.align = Qt::AlignHCenter;
            else if (w == QLatin1String("gap"))
                line.gapBefore = true;
            else
                fail(QStringLiteral("\"%1\" is not a text style").arg(w));
        }
        return line;
    }

    QList<SortKey> sortKeys()
    {
        QList<SortKey> keys;
        while (!atEnd()) {
            // Commas are skipped wherever a field could start, which makes them optional: "A.x
            // desc, A.y" and "A.x desc A.y" give the same two keys.
            if (takeWord(","))
                continue;
            SortKey key;
            key.field = field(word("a field"));
            if (takeWord("desc"))
                key.descending = true;
            else
                takeWord("asc");
            keys.append(key);
        }
        if (keys.isEmpty())
            fail(QStringLiteral("a field to sort by expected"));
        return keys;
    }

    ChartDef chart()
    {
        ChartDef c;
        const QString w = word("count or sum");
        c.value = aggregateWord(w);
        if (c.value == Aggregate::Sum) {
            c.field = aggregateField(c.value, word("a field"));
        } else if (c.value != Aggregate::Count) {
            fail(QStringLiteral("a chart shows count or sum FIELD"));
        }
        c.title = quoted("the chart's title");
        return c;
    }

    // Expects the cursor on the word join, for plain and left joins alike.
    void join(bool left)
    {
        expectWord("join");
        JoinDef j;
        j.left = left;
        j.table = schemaTable(word("a table"));
        // This test has to run before the append, or the table would find itself. The append in
        // turn has to precede the conditions, because tableColumn() accepts only tables of the
        // report and the conditions name the new one.
        if (reportTable(j.table))
            fail(QStringLiteral("the table %1 is joined twice").arg(j.table));
        t_.joins.append(j);
        expectWord("on");
        do {
            const SchemaColumn a = tableColumn(word("a column"));
            expectWord("=");
            const SchemaColumn b = tableColumn(word("a column"));
            t_.joins.last().on.append({sqlColumn(a), sqlColumn(b)});
            joinColumn(a);
            joinColumn(b);
        } while (takeWord("and"));
    }

    // Gathers the columns that join conditions compare, each once, in a list apart from the
    // fields, so that a join adds nothing to t_.fields.
    void joinColumn(const SchemaColumn& c)
    {
        const QString name = c.table + u'.' + c.column;
        for (const ReportField& known : t_.joinColumns) {
            if (known.name.compare(name, Qt::CaseInsensitive) == 0)
                return;
        }
        t_.joinColumns.append({name, sqlColumn(c), c.type});
    }

    void column()
    {
        ColumnDef c;
        c.heading = quoted("the column's heading");
        if (atEnd())
            fail(QStringLiteral("the column's value expected"));
        // A quoted value is a text with placeholders; a bare one is a field or an aggregate and
        // becomes a single piece. Of the aggregates, only count goes without a field.
        if (tokens_[pos_].quoted) {
            c.value = textTemplate(tokens_[pos_++].text);
        } else {
            const QString w = word("a value");
            const Aggregate a = aggregateWord(w);
            TextPiece p;
            if (a == Aggregate::None) {
                p.kind = TextPiece::Kind::Field;
                p.field = field(w);
            } else {
                p.kind = TextPiece::Kind::Aggregate;
                p.aggregate = a;
                if (a != Aggregate::Count)
                    p.field = aggregateField(a, word("a field"));
            }
            c.value.pieces.push_back(p);
        }
        while (!atEnd()) {
            const QString option = word("a column option").toLower();
            if (option == QLatin1String("width")) {
                c.width = number("the width");
                if (c.width <= 0)
                    fail(QStringLiteral("a width must be above 0"));
            } else if (option == QLatin1String("format")) {
                // A format belongs to a piece, so with several pieces it would be unclear which
                // one is meant. It replaces a format set inside a one-piece text.
                if (c.value.pieces.size() != 1)
                    fail(QStringLiteral("format applies to a column of one value; write {FIELD:format} in a text"));
                c.value.pieces.front().format = format(word("a format"));
            } else if (option == QLatin1String("align")) {
                const QString a = word("left, right or center").toLower();
                c.align = a == QLatin1String("right") ? int(Qt::AlignRight)
                        : a == QLatin1String("center") ? int(Qt::AlignHCenter)
                        : a == QLatin1String("left") ? int(Qt::AlignLeft) : -1;
                if (c.align < 0)
                    fail(QStringLiteral("align takes left, right or center"));
            } else if (option == QLatin1String("wrap")) {
                c.wrap = true;
            } else if (option == QLatin1String("total")) {
                // Only sum and count are consumed as the kind of total. Another word is left for
                // the next turn: "total wrap" totals the column's own aggregate and then sets
                // wrap, while "total min" fails because min is not an option.
                const Aggregate a = atEnd() ? Aggregate::None : aggregateWord(tokens_[pos_].text);
                if (a == Aggregate::Sum || a == Aggregate::Count)
                    ++pos_;
                if (a == Aggregate::Count) {
                    c.total = ColumnDef::Total::Count;
                } else if (a == Aggregate::Sum) {
                    // The sum is taken over the field shown, so the column must consist of exactly
                    // one field, and that field must hold numbers.
                    if (c.value.onlyField() < 0)
                        fail(QStringLiteral("a column totalled by sum shows one field"));
                    checkSummable(Aggregate::Sum, c.value.onlyField());
                    c.total = ColumnDef::Total::Sum;
                } else {
                    if (c.value.pieces.size() != 1 || c.value.pieces.front().kind != TextPiece::Kind::Aggregate)
                        fail(QStringLiteral("total without sum or count totals a column of an aggregate"));
                    c.total = ColumnDef::Total::Same;
                }
            } else {
                fail(QStringLiteral("\"%1\" is not a column option").arg(option));
            }
        }
        t_.columns.append(c);
    }

    void topLine()
    {
        // Every line that is not indented closes the open block; only group and labels open one
        // again below.
        block_ = Block::None;
        const QString keyword = word("a keyword").toLower();
        if (keyword == QLatin1String("title")) {
            t_.title = quoted("the title");
        } else if (keyword == QLatin1String("page")) {
            const QString o = word("portrait or landscape").toLower();
            if (o != QLatin1String("portrait") && o != QLatin1String("landscape"))
                fail(QStringLiteral("page takes portrait or landscape"));
            t_.landscape = o == QLatin1String("landscape");
        } else if (keyword == QLatin1String("style")) {
            const QString s = word("list or letter").toLower();
            if (s == QLatin1String("letter"))
                t_.style = ReportTemplate::Style::Letter;
            else if (s != QLatin1String("list"))
                fail(QStringLiteral("style takes list or letter"));
        } else if (keyword == QLatin1String("from")) {
            if (!t_.from.isEmpty())
                fail(QStringLiteral("a report reads from one table; add the others with join"));
            t_.from = schemaTable(word("a table"));
        } else if (keyword == QLatin1String("join")) {
            // Steps back onto the word join, which join() expects to read itself. After left the
            // cursor is already there.
            --pos_;
            join(false);
        } else if (keyword == QLatin1String("left")) {
            // The word left is consumed by now, and join() insists that join comes next.
            join(true);
        } else if (keyword == QLatin1String("distinct")) {
            t_.distinct = true;
        } else if (keyword == QLatin1String("field")) {
            declareField();
        } else if (keyword == QLatin1String("sort")) {
            t_.sort.append(sortKeys());
        } else if (keyword == QLatin1String("group")) {
            GroupDef g;
            // The field is resolved at once, so the tables it needs must stand above the group
            // line.
            g.field = field(word("a field"));
            g.byInitial = takeWord("initial");
            t_.groups.append(g);
            block_ = Block::Group;
        } else if (keyword == QLatin1String("column")) {
            column();
        } else if (keyword == QLatin1String("details")) {
            if (takeWord("off"))
                t_.details = false;
            else if (takeWord("when"))
                t_.detailsWhen = field(word("a field"));
            else
                fail(QStringLiteral("details takes off or when FIELD"));
        } else if (keyword == QLatin1String("summary")) {
            t_.summary.append(textLine());
        } else if (keyword == QLatin1String("chart")) {
            t_.chart = chart();
        } else if (keyword == QLatin1String("labels")) {
            LabelsDef l;
            // The numbers and the x are separate words: "3 x 8" gives 3 across and 8 down, while
            // "3x8" is one word and fails as a number.
            l.across = number("labels across");
            if (!takeWord("x"))
                fail(QStringLiteral("labels ACROSS x DOWN expected"));
            l.down = number("labels down");
            if (l.across < 1 || l.down < 1)
                fail(QStringLiteral("a sheet holds at least one label"));
            // A new labels line replaces the earlier definition, along with the parts collected
            // for it.
            t_.labels = l;
            t_.style = ReportTemplate::Style::Labels;
            block_ = Block::Labels;
        } else {
            fail(QStringLiteral("\"%1\" is not a keyword of a template").arg(keyword));
        }
    }

    void declareField()
    {
        if (t_.from.isEmpty())
            fail(QStringLiteral("declare fields after the tables"));
        const QString name = word("a field name");
        // The dot keeps declared names apart from bare words such as count or today. With "=", the
        // part before the dot need not be a table.
        if (!name.contains(u'.') || name.startsWith(u'.') || name.endsWith(u'.'))
            fail(QStringLiteral("a field is named TABLE.Column"));
        // A field that an earlier line has merely used counts as declared too, so declarations
        // belong above the first use.
        if (t_.fieldIndex(name) >= 0)
            fail(QStringLiteral("the field %1 is declared twice").arg(name));
        if (!takeWord("=")) {
            field(name);
            return;
        }
        // The new name reads the column on the right and takes over its type, so one column can
        // appear under several names.
        const SchemaColumn source = tableColumn(word("the column it reads"));
        t_.fields.append({name, sqlColumn(source), source.type});
    }

    void blockLine()
    {
        if (block_ == Block::None)
            fail(QStringLiteral("an indented line belongs under group or labels"));
        const QString keyword = word("a keyword").toLower();
        if (block_ == Block::Labels) {
            LabelPart part;
            if (keyword == QLatin1String("line")) {
                part.line = textLine();
            } else if (keyword == QLatin1String("barcode")) {
                // Fields joined by "or" are kept in the order written.
                do
                    part.barcodeFields.append(field(word("a field")));
                while (takeWord("or"));
                part.barcodeText = takeWord("text");
            } else {
                fail(QStringLiteral("a label holds line and barcode"));
            }
            t_.labels->parts.append(part);
            return;
        }
        // There is a last group, because Block::Group is set only after one has been appended.
        GroupDef& g = t_.groups.last();
        if (keyword == QLatin1String("order")) {
            g.order.append(sortKeys());
        } else if (keyword == QLatin1String("header")) {
            g.header.append(textLine());
        } else if (keyword == QLatin1String("footer")) {
            g.footer.append(textLine());
        } else if (keyword == QLatin1String("label")) {
            g.label = textTemplate(quoted("the group's label"));
        } else if (keyword == QLatin1String("newpage")) {
            g.newPage = true;
        } else if (keyword == QLatin1String("headings")) {
            g.headings = true;
        } else if (keyword == QLatin1String("rank")) {
            g.rank = aggregateWord(word("count or sum"));
            if (g.rank == Aggregate::None)
                fail(QStringLiteral("rank takes count, sum, distinct, min or max"));
            // Count ranks by rows and reads no field; the other aggregates need one, and sum needs
            // a numeric one.
            if (g.rank != Aggregate::Count)
                g.rankField = aggregateField(g.rank, word("a field"));
            // Without a direction the default of GroupDef stays; "desc" is accepted and likewise
            // leaves it alone.
            if (takeWord("asc"))
                g.rankDescending = false;
            else
                takeWord("desc");
        } else if (keyword == QLatin1String("top")) {
            g.top = number("top");
        } else if (keyword == QLatin1String("chart")) {
            g.chart = chart();
        } else {
            fail(QStringLiteral("\"%1\" is not a keyword of a group").arg(keyword));
        }
    }

    // Holds the rules that cannot be judged while lines are still coming, since title, from,
    // columns and groups may be given late or not at all.
    void check()
    {
        if (t_.title.isEmpty())
            fail(QStringLiteral("the template has no title"));
        if (t_.from.isEmpty())
            fail(QStringLiteral("the template reads no table"));
        // Labels need at least one part, and every other style needs at least one column.
        if (t_.style == ReportTemplate::Style::Labels && (!t_.labels || t_.labels->parts.isEmpty()))
            fail(QStringLiteral("the labels have no lines"));
        if (t_.style != ReportTemplate::Style::Labels && t_.columns.isEmpty())
            fail(QStringLiteral("the template has no columns"));
        if (!t_.details && t_.groups.isEmpty())
            fail(QStringLiteral("details off needs a group to summarise"));
        if (t_.chart && t_.groups.isEmpty())
            fail(QStringLiteral("a chart needs groups to show"));
        for (int i = 0; i < t_.groups.size(); ++i) {
            // A group's chart shows the groups one level below. With two groups the first may have
            // a chart (0 + 1 < 2), the second may not.
            if (t_.groups[i].chart && i + 1 >= t_.groups.size())
                fail(QStringLiteral("the chart of the last group has no groups below it to show"));
        }
    }

    const SchemaCatalogue& schema_;
    QStringList lines_;
    // Index into lines_, counted from 0; fail() adds 1.
    int lineNo_ = 0;
    std::vector<Token> tokens_;
    // The next token to read; it returns to 0 with each new line.
    std::size_t pos_ = 0;
    Block block_ = Block::None;
    ReportTemplate t_;
};

} // namespace

bool TextTemplate::hasPlaceholders() const
{
    for (const TextPiece& p : pieces) {
        if (p.kind != TextPiece::Kind::Literal)
            return true;
    }
    return false;
}

// Gives -1 for a text that mixes pieces as well as for one that is a lone literal or aggregate, so
// a result of 0 or more means that exactly one field is shown.
int TextTemplate::onlyField() const
{
    return pieces.size() == 1 && pieces.front().kind == TextPiece::Kind::Field ? pieces.front().field : -1;
}

// A linear search that ignores letter case and gives -1 for an unknown name.
int ReportTemplate::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

ReportTemplate parseTemplate(const QString& text, const SchemaCatalogue& schema)
{
    // Each call builds its own parser, so nothing carries over from one template to the next.
    return TemplateParser(text, schema).parse();
}

} // namespace folivar::report
