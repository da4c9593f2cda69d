#pragma once

#include <QString>

namespace folivar::fastcat {

// The four record dialogs as the cataloguing windows call them. Each call
// shows its dialog modally and returns when it has closed; the result is left
// only in the program-wide values, and a dialog that was cancelled or failed
// (its message already shown) leaves an empty value there. The program shows
// the real dialogs (WidgetRecordDialogs); tests script them.
class RecordDialogs {
public:
    virtual ~RecordDialogs() = default;

    // "New Bibliographic Reference Number": takes nextbrn on opening and
    // creates the record from its type's template. Afterwards g().gCurrentBRN
    // holds the new record's number (8 characters) or "".
    virtual void catalogNewBRN() = 0;

    // "Copy Bibliographic Reference Number": copies the record sourceBRN to
    // newBRN, the number the caller took with takeCopyNumber(). Afterwards
    // g().gCurrentBRN holds the new record's number or "".
    virtual void catalogCopyBRN(const QString& sourceBRN, const QString& newBRN) = 0;

    // "New Authority Reference Number": takes NextARN on opening and creates
    // the authority of type g().gCurrentARNType with the heading (empty:
    // "{}"). Afterwards g().gCreatedARN holds its ARN or "".
    virtual void newARN(const QString& heading = {}) = 0;

    // "New Accession Number": creates a copy of the record g().gCurrentBRN.
    // Afterwards g().gCreatedAccNo holds its accession number, or "" after
    // Cancel; a failed OK leaves the value it had.
    virtual void newAccession() = 0;
};

} // namespace folivar::fastcat
