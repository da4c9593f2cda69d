#pragma once

#include <QDate>
#include <QString>

namespace folivar::report {

// Builds a record-selection formula from fixed parts and the system's values.
// Every value goes in through text() or date(): text is put between
// apostrophes with each apostrophe doubled, so a member type, category,
// member or accession number can never change what the formula says; a date
// is written as the formula language's "YYYY,MM,DD". Fixed parts come from
// the program's own code only.
//
//   FormulaBuilder().part("{MEMBERS.MemberType}=").text(type)
//                   .part(" AND {ISSUES.DateDue}<=DATE(").date(due).part(")").formula()
class FormulaBuilder {
public:
    FormulaBuilder& part(const QString& fixedText);
    FormulaBuilder& text(const QString& value);
    FormulaBuilder& date(const QDate& value);
    const QString& formula() const { return formula_; }

    // A text value as the formula language quotes it: 'O''Neill'.
    static QString quoted(const QString& value);
    // A date as Date(...) takes it: "2024,02,29".
    static QString dateArguments(const QDate& value);

private:
    QString formula_;
};

} // namespace folivar::report
