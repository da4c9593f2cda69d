/*
 * Lets the user pick a record from a catalogue search and brings it into the editor. The shown
 * record is saved before the search, and a refused save ends the command. The header is loaded
 * before the rows, and number_ takes the new key here only when both have succeeded.
 */
#include "editor_core.h"

#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/program_values.h"

namespace folivar::editors {

bool EditorCore::runSearch(qint16 field)
{
    // The engine takes its settings from these members, so they are set before seSearch.
    engine_.seField = field;
    engine_.seUseNewSearchButton = true;
    return engine_.seSearch(g().gDB);
}

void EditorCore::find()
{
    view_.setBusyPointer(true);
    if (!saveTelling(number_)) {
        view_.setBusyPointer(false);
        return;
    }
    const bool ran = searchCatalogue();
    view_.setBusyPointer(false);
    if (!ran)
        return;
    const QString key = engine_.seKey;
    // The search ran but nothing was picked; only the focus moves.
    if (key.isEmpty()) {
        if (panelsShown_)
            view_.focusGrid();
        else if (kind_.focusesNumberWithoutPick)
            view_.focusNumber();
        return;
    }
    if (kind_.refusesLoadedPick && isLoaded(key)) {
        dialogs::msgBox(QStringLiteral("BRN %1 has already been loaded").arg(key));
        if (panelsShown_)
            view_.focusGrid();
        return;
    }
    if (!loadRecord(key)) {
        dialogs::msgBox(QStringLiteral("BRN %1 could not be loaded").arg(key));
        return;
    }
    if (!loadCatRows(key))
        return;
    number_ = key;
    view_.showNumber(number_);
    showRecordPanels();
    view_.setCurrentCell(0, QString::fromLatin1(ValueField));
    view_.focusGrid();
}

} // namespace folivar::editors
