#pragma once

#include "shared/program_values.h"
#include "stackhold/fastcat/copy_record.h"
#include "stackhold/fastcat/new_accession.h"
#include "stackhold/fastcat/new_authority.h"
#include "stackhold/fastcat/new_record.h"
#include "stackhold/fastcat/record_dialogs.h"

#include <QStringList>

#include <deque>
#include <optional>

namespace folivar::test {

// Record dialogs that a test scripts. Each showing runs the dialog's real
// logic on g().gDB and takes the next step of its queue: a step confirms the
// dialog with what it gives (an empty field keeps what the dialog proposed or
// the caller filled in); a std::nullopt step, or none left, cancels it. What
// each dialog proposed is recorded.
class ScriptedRecordDialogs final : public fastcat::RecordDialogs {
public:
    struct NewRecord {
        QString number;
        QString type;  // empty: the first type listed
    };
    struct Copy {
        QString source;
        QString target;
    };
    struct Authority {
        QString number;
    };
    struct Accession {
        QString number;
        QString barcode;
    };

    std::deque<std::optional<NewRecord>> newRecords;
    std::deque<std::optional<Copy>> copies;
    std::deque<std::optional<Authority>> authorities;
    std::deque<std::optional<Accession>> accessions;

    QStringList proposedBRNs;     // one per opened new-record dialog
    QStringList copiesShown;      // "source>target" as each copy dialog was filled
    QStringList proposedARNs;
    QStringList headingsShown;
    QStringList proposedAccNos;

    void catalogNewBRN() override
    {
        fastcat::NewRecordForm form(g().gDB);
        if (!form.open())
            return;
        proposedBRNs << form.proposedNumber();
        if (const auto step = next(newRecords))
            form.accept(orElse(step->number, form.proposedNumber()), orElse(step->type, form.types().first().code));
        else
            form.cancel();
    }

    void catalogCopyBRN(const QString& sourceBRN, const QString& newBRN) override
    {
        copiesShown << sourceBRN + QLatin1Char('>') + newBRN;
        fastcat::CopyRecordForm form(g().gDB);
        if (const auto step = next(copies))
            form.accept(orElse(step->source, sourceBRN), orElse(step->target, newBRN));
        else
            form.cancel();
    }

    void newARN(const QString& heading) override
    {
        headingsShown << heading;
        fastcat::NewAuthorityForm form(g().gDB);
        form.open();
        proposedARNs << form.proposedNumber();
        if (const auto step = next(authorities))
            form.accept(orElse(step->number, form.proposedNumber()), heading);
        else
            form.cancel();
    }

    void newAccession() override
    {
        fastcat::NewAccessionForm form(g().gDB);
        form.open();
        proposedAccNos << form.proposedNumber();
        if (const auto step = next(accessions))
            form.accept(orElse(step->number, form.proposedNumber()), step->barcode);
        else
            form.cancel();
    }

private:
    template <typename Step>
    static std::optional<Step> next(std::deque<std::optional<Step>>& steps)
    {
        if (steps.empty())
            return std::nullopt;
        std::optional<Step> step = steps.front();
        steps.pop_front();
        return step;
    }
    static QString orElse(const QString& given, const QString& fallback) { return given.isEmpty() ? fallback : given; }
};

} // namespace folivar::test
