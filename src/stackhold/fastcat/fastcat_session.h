#pragma once

#include "authority_lookup.h"
#include "fastcat_screen.h"
#include "record_dialogs.h"

#include <functional>

namespace folivar {
class cSearchEngine;
}

namespace folivar::fastcat {

// What the fast-cataloguing window does, without widgets: it holds the
// loaded record (the first slot of its BRN history) and runs the window's
// commands over the screen's values. Every box goes through the dialog
// layer, the busy label through the status label.
class FastCatSession {
public:
    FastCatSession(cSearchEngine& engine, RecordDialogs& dialogs, std::function<void()> openStock);

    FastCatScreen& screen() { return screen_; }
    const FastCatScreen& screen() const { return screen_; }
    // The BRN of the loaded record, "" when none is.
    const QString& loadedBRN() const { return history_.front(); }

    // What opening the window does: the MARC code table, the reading-age
    // label's text, the default type; the next Find asks for a new request.
    // The reading-age description is returned for the window's label.
    QString open();

    // Saves the loaded record (nothing when none is loaded). False when a
    // save failed; the fields then stay as typed.
    bool saveLoaded();
    // Finds and loads the record a typed number names, telling its own
    // failures; on failure the loaded record and the screen stay as they were.
    bool loadRecord(const QString& typed);

    void enter();             // Enter in the key box
    void next();
    void update();
    void find();
    void newRecord();
    void copy();
    void deleteRecord();
    void stock();
    void close();

    // The entries of look-up box i for its text; a failing query is told and
    // gives no entries.
    std::vector<LookupEntry> lookUp(int box, const QString& text);

private:
    bool fillFields(const QString& brn);
    // The record a record dialog made ("" when cancelled); forgets the loaded one.
    QString takeDialogResult();

    cSearchEngine& engine_;
    RecordDialogs& dialogs_;
    std::function<void()> openStock_;
    FastCatScreen screen_;
    std::vector<QString> history_{QString()};
    QString storedBRN_;  // the BRN of the last record read, as PUBS holds it
};

} // namespace folivar::fastcat
