/*
 * Handles the events of an editor window that concern which record is shown: a click in the tree,
 * a picked type, closing and the request for another number. They share number_, the record being
 * worked on, and header_, the values shown above the grid.
 */
#include "editor_core.h"

#include "classic_tree.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

namespace folivar::editors {

void EditorCore::nodeClicked(const QString& key)
{
    view_.setBusyPointer(true);
    if (key.startsWith(QLatin1Char('B'))) {
        number_ = key.mid(1, 8);
        view_.showNumber(number_);
        if (saveTelling(number_))
            loadCatRows(number_);
    } else if (key.startsWith(QLatin1Char('A'))) {
        loadCatRows(number_, key.mid(1, 1) + QStringLiteral("??"));
    } else if (key.startsWith(QStringLiteral("IM"))) {
        loadCatRows(number_);
    } else if (key.startsWith(QLatin1Char('M'))) {
        loadCatRows(number_, key.mid(1, 3));
    }
    try {
        // Header changes are written before readHeader reads the header of number_.
        storeHeader();
        readHeader(number_);
    } catch (const db::DbError& e) {
        tell(e);
    }
    view_.setCurrentCell(0, QString::fromLatin1(ValueField));
    view_.focusGrid();
    view_.setBusyPointer(false);
}

void EditorCore::typePicked(const QString& pubType)
{
    header_.pubType = pubType;
    try {
        storeHeader();
    } catch (const db::DbError&) {
        // The type stays in the box and goes with the record's next write-back.
    }
}

void EditorCore::storeHeaderOnClose()
{
    try {
        // An empty statement means that there is nothing to write.
        const auto [sql, values] = headerStatement();
        if (!sql.isEmpty())
            db::execute(db_, sql, values);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
    }
}

void EditorCore::next()
{
    number_.clear();
    view_.showNumber(number_);
    view_.focusNumber();
}

} // namespace folivar::editors
