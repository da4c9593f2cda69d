#pragma once

#include "new_authority_port.h"

#include "platform/db/database.h"
#include "shared/editable_grid_model.h"

#include <QString>

#include <functional>
#include <memory>

namespace folivar {
class cSearchEngine;
}

namespace folivar::authorities {

// What the thesaurus window does, without its widgets: one term shown at a
// time with its relations, the relation buttons (each relation written with
// its reverse), the rebuild of a term that is left and the window's close
// step. The window copies its boxes into selectedType, number and
// pendingPartner before each call and shows them again after.
class ThesaurusTerm {
public:
    ThesaurusTerm(const db::Database& db, cSearchEngine& engine, NewAuthority newAuthority);
    ~ThesaurusTerm();
    ThesaurusTerm(const ThesaurusTerm&) = delete;
    ThesaurusTerm& operator=(const ThesaurusTerm&) = delete;

    QString selectedType;    // the type box
    QString number;          // the number box
    QString pendingPartner;  // RelARN: the authority New created, for the next relation button

    // Shows the authority window on a new authority, its boxes filled with
    // the type and number (the window sets it; nothing by default).
    std::function<void(const QString& arnType, const QString& arn)> showAuthorityWindow;

    const QString& heading() const { return heading_; }
    // Whether a term is loaded (the relation panel is visible).
    bool isTermLoaded() const { return loaded_; }
    // Whether RelARN is visible (after New).
    bool partnerBoxShown() const { return partnerBoxShown_; }
    // The term's relations (columns: an unbound column 0, TermType, ARN2, the
    // partner's ARNValue, then the hidden ARNType and ARN); read-only.
    EditableGridModel& relations() { return *relations_; }

    // Loads a term; false, hiding the relations, when it does not exist. Sets
    // gCurrentARNType and gCurrentARN either way.
    bool showTerm(const QString& arnType, const QString& arn);

    void enterNumber();
    void find();
    void createNew();
    // A relation button with its code.
    void addRelation(const QString& code);
    // The Delete key on a row of the list.
    void deleteRelation(int row);
    // SSCommand3: every relation of the term, both ways, without a question.
    void deleteAllRelations();
    // "&Catalog" (LoadAuthority): hands the term to the authority window,
    // which the caller opens.
    void handToAuthorities();
    // Exit: the term left and gLinkedARN emptied.
    void exit();
    // The window closes (Exit, its close box, the program's end).
    void closeList();
    // The window became the active child.
    void activated();

private:
    // The rebuild of a loaded term that Find, New and Exit leave.
    void leaveTerm();
    void showOrComplain(const QString& arnType, const QString& arn);
    void setSearchField();
    void rereadList();
    // The partner of a relation button; empty when the button stops.
    QString choosePartner();

    db::Database db_;
    cSearchEngine& engine_;
    NewAuthority newAuthority_;
    std::unique_ptr<EditableGridModel> relations_;
    QString heading_;
    QString loadedType_;
    QString loadedNumber_;
    bool loaded_ = false;
    bool partnerBoxShown_ = false;
};

} // namespace folivar::authorities
