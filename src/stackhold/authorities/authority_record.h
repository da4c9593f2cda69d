#pragma once

#include "new_authority_port.h"

#include "platform/db/database.h"
#include "shared/editable_grid_model.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace folivar {
class cSearchEngine;
}

namespace folivar::authorities {

// What the authority window does, without its widgets: one authority shown at
// a time with its subfields in an editable grid, the commands of its buttons
// and what its activation loads. The window copies its type and number boxes
// into selectedType and number before each call and shows them again after.
class AuthorityRecord {
public:
    AuthorityRecord(const db::Database& db, cSearchEngine& engine, NewAuthority newAuthority);
    ~AuthorityRecord();
    AuthorityRecord(const AuthorityRecord&) = delete;
    AuthorityRecord& operator=(const AuthorityRecord&) = delete;

    QString selectedType;  // the type box
    QString number;        // the number box

    // The heading box: the shown authority's heading as last read.
    QString heading() const { return heading_; }
    // Whether an authority is shown (the grid panel is visible).
    bool isShown() const { return shown_; }
    // Whether "X&Ref" is enabled.
    bool thesaurusEnabled() const { return thesaurusEnabled_; }
    const QString& shownType() const { return shownType_; }
    const QString& shownNumber() const { return shownNumber_; }
    // The subfields of the shown authority (columns: an unbound column 0, Item,
    // ItemLevel, Indicators, ARNValue, then the hidden ARNType and ARN).
    EditableGridModel& subfields() { return *subfields_; }

    // Loads an authority; false, hiding the grid, when it does not exist.
    // Leaves gCurrentARNType as it is and sets gCurrentARN.
    bool showAuthority(const QString& arnType, const QString& arn);

    // Enter in the number box.
    void enterNumber();
    // What every button does first: the current row stored and the heading
    // rebuilt, when an authority is shown.
    void beginCommand();
    // The grid's current cell moved or the grid lost the focus: the heading
    // rebuilt and read again.
    void gridLeft();

    void find();
    void createNew();
    void relink();
    void remove();
    // "X&Ref": hands the term to the thesaurus window, which the caller opens.
    void handToThesaurus();
    // Exit and the window's unload: the pending row stored, the heading rebuilt
    // and gCurrentARN emptied. False, leaving everything as it is, when the
    // librarian keeps a row that cannot be stored.
    bool leave();
    // The window became the active child.
    void activated();

private:
    bool subfieldRule(GridAction action, int row);
    // Rebuilds the heading of the authority in the boxes; "Cannot update
    // Authority" when that fails.
    void rebuildHeading();
    void readHeading();
    void hide();
    void showOrComplain(const QString& arnType, const QString& arn);

    db::Database db_;
    cSearchEngine& engine_;
    NewAuthority newAuthority_;
    std::unique_ptr<EditableGridModel> subfields_;
    QString heading_;
    QString shownType_;
    QString shownNumber_;
    bool shown_ = false;
    bool thesaurusEnabled_ = true;
};

} // namespace folivar::authorities
