#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace folivar::report {

// A record-selection formula as a tree. The language: field references
// {TABLE.Column}, text in single (or double) quotes with the quote doubled
// inside, numbers, true and false, the comparisons = <> < <= > >=, AND, OR,
// NOT, parentheses, IsNull({field}), Date(year, month, day) and Today.
// Keywords and function names are read without regard to letter case.
// And and Or hold one child per term of their chain (two or more).
struct FormulaNode {
    enum class Kind { Or, And, Not, Compare, IsNull, Field, Text, Number, Bool, Date, Today };
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    Kind kind = Kind::Bool;
    Op op = Op::Equal;           // Compare
    QString text;                // Field: "TABLE.Column" as written; Text: the value; Number: the digits
    QDate date;                  // Date
    bool boolean = false;        // Bool
    int position = 0;            // where the node starts in the formula (0-based)
    std::vector<FormulaNode> children;
};

// Parses a formula; throws ReportError (kind Formula) saying what is wrong and
// where. A blank formula (white space only) selects every row and has no tree:
// callers test isBlankFormula first.
FormulaNode parseFormula(const QString& formula);

bool isBlankFormula(const QString& formula);

} // namespace folivar::report
