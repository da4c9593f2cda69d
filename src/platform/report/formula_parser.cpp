/*
 * Turns the text of a selection formula into a tree of FormulaNode, or throws ReportError (kind
 * Formula) naming the character at fault. The text is first split in full into tokens, closed by
 * an End token, so a bad character is reported before a misplaced word. A recursive-descent parser
 * then walks the tokens once, with one method per level of binding: OR loosest, then AND, NOT, a
 * comparison, and last single values or brackets. Fields are checked for their form only; whether
 * they exist or suit the value beside them is not looked at here.
 */
#include "formula.h"

#include "report_error.h"

#include <QRegularExpression>

namespace folivar::report {

namespace {

// Deeper nesting than this is refused rather than risking the stack.
constexpr int MaxDepth = 200;

// The text depends on the type: a field without its braces, a text without its quotes and with
// doubled quotes made single, a number as typed, a word in capitals. op counts only for Op tokens,
// and position is a zero-based count of whole characters.
struct Token {
    enum class Type { End, Field, Text, Number, Word, Op, LeftParen, RightParen, Comma, Minus };
    Type type = Type::End;
    QString text;
    FormulaNode::Op op = FormulaNode::Op::Equal;
    int position = 0;
};

// Takes a zero-based position and tells it one-based. Marked noreturn because primary() and word()
// end in this call without returning a node.
[[noreturn]] void refuse(const QString& what, int position)
{
    throw ReportError(ReportError::Kind::Formula, QStringLiteral("%1 at character %2.").arg(what).arg(position + 1));
}

// Whether a character beyond U+FFFF, two UTF-16 units, starts at i.
bool pairAt(const QString& s, int i)
{
    return i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate();
}

std::vector<Token> tokenize(const QString& s)
{
    static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
    const int n = int(s.size());
    // Places are told in whole characters: the characters before each unit.
    std::vector<int> place(n + 1, 0);
    // The low half of a pair adds nothing. With one such pair before "=", place is 0, 1, 1, 2, so
    // the "=" in unit 2 has position 1 and is reported as character 2.
    for (int i = 0; i < n; ++i)
        place[i + 1] = place[i] + (s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate() ? 0 : 1);
    const auto refuseAt = [&place](const QString& what, int i) { refuse(what, place[i]); };
    std::vector<Token> tokens;
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.position = place[i];
        if (c == u'{') {
            const int close = int(s.indexOf(u'}', i + 1));
            if (close < 0)
                refuseAt(QStringLiteral("A field reference is not closed"), i);
            t.type = Token::Type::Field;
            t.text = s.mid(i + 1, close - i - 1).trimmed();
            if (!fieldName.match(t.text).hasMatch())
                refuseAt(QStringLiteral("\"{%1}\" is not a field reference of the form {TABLE.Column}").arg(t.text), i);
            i = close + 1;
        } else if (c == u'\'' || c == u'"') {
            t.type = Token::Type::Text;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    refuseAt(QStringLiteral("A text is not closed"), i);
                // A doubled quote stands for one and the text goes on: 'it''s' gives it's. The
                // other kind of quote needs no doubling, and two quotes alone give an empty text.
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        t.text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                t.text += s[j++];
            }
            i = j + 1;
        } else if (c.isDigit()) {
            t.type = Token::Type::Number;
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            // The dot belongs to the number only with a digit after it. "2.5" is one token; in
            // "2." the number ends at 2 and the dot is then refused as a character.
            if (j + 1 < n && s[j] == u'.' && s[j + 1].isDigit()) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter()) {
            t.type = Token::Type::Word;
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            // The parser compares words in capitals, which makes "and", "And" and "AND" the same.
            t.text = s.mid(i, j - i).toUpper();
            i = j;
        } else if (c == u'=' || c == u'<' || c == u'>') {
            t.type = Token::Type::Op;
            // At the end of the text this is a null character, which matches neither "=" nor ">".
            // The two signs must touch: "< =" gives two tokens, which the parser refuses.
            const QChar next = i + 1 < n ? s[i + 1] : QChar();
            if (c == u'=') {
                t.op = FormulaNode::Op::Equal;
                i += 1;
            } else if (c == u'<' && next == u'>') {
                t.op = FormulaNode::Op::NotEqual;
                i += 2;
            } else if (c == u'<' && next == u'=') {
                t.op = FormulaNode::Op::LessOrEqual;
                i += 2;
            } else if (c == u'>' && next == u'=') {
                t.op = FormulaNode::Op::GreaterOrEqual;
                i += 2;
            } else {
                t.op = c == u'<' ? FormulaNode::Op::Less : FormulaNode::Op::Greater;
                i += 1;
            }
        } else if (c == u'(' || c == u')' || c == u',' || c == u'-') {
            t.type = c == u'(' ? Token::Type::LeftParen : c == u')' ? Token::Type::RightParen
                   : c == u',' ? Token::Type::Comma : Token::Type::Minus;
            ++i;
        } else {
            refuseAt(QStringLiteral("The character \"%1\" is not allowed").arg(s.mid(i, pairAt(s, i) ? 2 : 1)), i);
        }
        tokens.push_back(t);
    }
    Token end;
    // One past the last character, so "1 =" is refused at character 4.
    end.position = place[n];
    tokens.push_back(end);
    return tokens;
}

// Reads the tokens from left to right without going back; each parsing method starts at the first
// token of its part and leaves pos_ on the first token after it. The depth passed down counts
// levels of recursion, not brackets.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // The End check keeps a leftover from being dropped unseen: in "{A.B} = 1 )" the comparison is
    // complete and the bracket is refused.
    FormulaNode parse()
    {
        FormulaNode root = orExpression(0);
        if (peek().type != Token::Type::End)
            refuse(QStringLiteral("Unexpected \"%1\"").arg(describe(peek())), peek().position);
        return root;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // Returns a copy and moves on. Callers look at the type first and never take End, which keeps
    // peek() within the list.
    Token take() { return tokens_[pos_++]; }
    bool isWord(const char* word) const { return peek().type == Token::Type::Word && peek().text == QLatin1String(word); }

    static QString describe(const Token& t)
    {
        switch (t.type) {
        case Token::Type::End: return QStringLiteral("end of formula");
        case Token::Type::Field: return QStringLiteral("{%1}").arg(t.text);
        case Token::Type::Text: return QStringLiteral("'%1'").arg(t.text);
        case Token::Type::LeftParen: return QStringLiteral("(");
        case Token::Type::RightParen: return QStringLiteral(")");
        case Token::Type::Comma: return QStringLiteral(",");
        case Token::Type::Minus: return QStringLiteral("-");
        case Token::Type::Op: return QStringLiteral("comparison");
        default: return t.text;
        }
    }

    void expect(Token::Type type, const char* what)
    {
        if (peek().type != type)
            refuse(QStringLiteral("%1 expected where \"%2\" stands").arg(QLatin1String(what), describe(peek())),
                   peek().position);
        ++pos_;
    }

    static FormulaNode node(FormulaNode::Kind kind, int position, const QString& text = {})
    {
        FormulaNode n;
        n.kind = kind;
        n.position = position;
        n.text = text;
        return n;
    }

    // Each bracket adds three levels and each NOT one. So 66 brackets around a field reach level
    // 200 and pass, and the 67th is refused at 201. andExpression() has no check of its own, since
    // notExpression() makes it at the same depth.
    void deeper(int depth) const
    {
        if (depth > MaxDepth)
            refuse(QStringLiteral("The formula is nested too deeply"), peek().position);
    }

    // A chain of one operator becomes one node with a child per term, so a
    // long chain neither nests nor recurses; a bracketed chain of the same
    // operator joins its parent's.
    static FormulaNode chain(FormulaNode::Kind kind, int at, std::vector<FormulaNode> terms)
    {
        // A lone term passes through unwrapped, so And and Or nodes have at least two children.
        if (terms.size() == 1)
            return std::move(terms.front());
        FormulaNode n = node(kind, at);
        for (FormulaNode& term : terms) {
            if (term.kind == kind) {
                for (FormulaNode& inner : term.children)
                    n.children.push_back(std::move(inner));
            } else {
                n.children.push_back(std::move(term));
            }
        }
        return n;
    }

    // AND terms are gathered first, so for conditions a, b and c "a OR b AND c" gives Or(a, And(b,
    // c)). The node's position is that of its first token.
    FormulaNode orExpression(int depth)
    {
        deeper(depth);
        const int at = peek().position;
        std::vector<FormulaNode> terms;
        terms.push_back(andExpression(depth + 1));
        while (isWord("OR")) {
            take();
            terms.push_back(andExpression(depth + 1));
        }
        return chain(FormulaNode::Kind::Or, at, std::move(terms));
    }

    FormulaNode andExpression(int depth)
    {
        const int at = peek().position;
        std::vector<FormulaNode> terms;
        terms.push_back(notExpression(depth));
        while (isWord("AND")) {
            take();
            terms.push_back(notExpression(depth));
        }
        return chain(FormulaNode::Kind::And, at, std::move(terms));
    }

    // NOT takes the whole comparison after it but no AND: "NOT {A.B} = 1 AND {A.C} = 2" gives
    // And(Not(Compare), Compare). A value without an operator is returned as it is.
    FormulaNode notExpression(int depth)
    {
        deeper(depth);
        if (isWord("NOT")) {
            FormulaNode n = node(FormulaNode::Kind::Not, take().position);
            n.children.push_back(notExpression(depth + 1));
            return n;
        }
        FormulaNode left = primary(depth + 1);
        // Only one operator is read. In "1 < 2 < 3" the second "<" is left over and refused by
        // parse().
        if (peek().type != Token::Type::Op)
            return left;
        const Token op = take();
        FormulaNode n = node(FormulaNode::Kind::Compare, op.position);
        n.op = op.op;
        n.children.push_back(std::move(left));
        n.children.push_back(primary(depth + 1));
        return n;
    }

    // A sign is a token of its own, so "-1" is refused here, as is "2.0" for its dot.
    int wholeNumber(const char* what)
    {
        if (peek().type != Token::Type::Number || peek().text.contains(u'.'))
            refuse(QStringLiteral("A whole number is expected for the %1").arg(QLatin1String(what)), peek().position);
        bool ok = false;
        const int value = take().text.toInt(&ok);
        return ok ? value : -1;
    }

    FormulaNode primary(int depth)
    {
        deeper(depth);
        const Token& t = peek();
        switch (t.type) {
        case Token::Type::LeftParen: {
            ++pos_;
            FormulaNode inner = orExpression(depth + 1);
            expect(Token::Type::RightParen, "\")\"");
            return inner;
        }
        case Token::Type::Field: return leaf(FormulaNode::Kind::Field);
        case Token::Type::Text: return leaf(FormulaNode::Kind::Text);
        case Token::Type::Number: return leaf(FormulaNode::Kind::Number);
        case Token::Type::Minus: {
            // Sign and number become one node with the text "-5", placed at the sign. There is no
            // subtraction: in "3-1" the minus is left over and refused.
            const int at = take().position;
            if (peek().type != Token::Type::Number)
                refuse(QStringLiteral("A number is expected after \"-\""), peek().position);
            return node(FormulaNode::Kind::Number, at, u'-' + take().text);
        }
        case Token::Type::Word:
            return word();
        default:
            refuse(QStringLiteral("A field, a value or a condition is expected where \"%1\" stands").arg(describe(t)),
                   t.position);
        }
    }

    // The next token as a node of that kind, with the token's text.
    FormulaNode leaf(FormulaNode::Kind kind)
    {
        const Token t = take();
        return node(kind, t.position, t.text);
    }

    FormulaNode word()
    {
        const Token t = take();
        if (t.text == QLatin1String("TRUE") || t.text == QLatin1String("FALSE")) {
            FormulaNode n = node(FormulaNode::Kind::Bool, t.position);
            n.boolean = t.text == QLatin1String("TRUE");
            return n;
        }
        if (t.text == QLatin1String("TODAY"))
            return node(FormulaNode::Kind::Today, t.position);
        if (t.text == QLatin1String("ISNULL")) {
            expect(Token::Type::LeftParen, "\"(\"");
            if (peek().type != Token::Type::Field)
                refuse(QStringLiteral("IsNull takes a field reference"), peek().position);
            FormulaNode n = node(FormulaNode::Kind::IsNull, t.position);
            n.children.push_back(leaf(FormulaNode::Kind::Field));
            expect(Token::Type::RightParen, "\")\"");
            return n;
        }
        if (t.text == QLatin1String("DATE")) {
            expect(Token::Type::LeftParen, "\"(\"");
            const int year = wholeNumber("year");
            expect(Token::Type::Comma, "\",\"");
            const int month = wholeNumber("month");
            expect(Token::Type::Comma, "\",\"");
            const int day = wholeNumber("day");
            expect(Token::Type::RightParen, "\")\"");
            FormulaNode n = node(FormulaNode::Kind::Date, t.position);
            // QDate knows the calendar, so Date(2024,2,29) passes and Date(2023,2,29) is refused
            // at the word Date.
            n.date = QDate(year, month, day);
            if (!n.date.isValid())
                refuse(QStringLiteral("Date(%1,%2,%3) is not a date").arg(year).arg(month).arg(day), t.position);
            return n;
        }
        refuse(QStringLiteral("\"%1\" is not a word of the formula language").arg(t.text), t.position);
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
};

} // namespace

// A blank formula has to be caught with this before parsing: parseFormula() refuses it, since a
// value is expected where the End token stands.
bool isBlankFormula(const QString& formula)
{
    return formula.trimmed().isEmpty();
}

FormulaNode parseFormula(const QString& formula)
{
    return Parser(tokenize(formula)).parse();
}

} // namespace folivar::report
