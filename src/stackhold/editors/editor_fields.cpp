/*
 * Works on the value and the repeat number of the grid's current row. The notes box is a pair of
 * calls: openNotes remembers the text it hands out in notesOpened_, and closeNotes writes back
 * only when the returned text differs, so a close without a successful open does nothing.
 * Repeating a field goes around the grid: the rows are inserted into CAT directly and the grid is
 * then read again.
 */
#include "editor_core.h"

#include "platform/db/sql.h"
#include "platform/db/text_form.h"
#include "platform/dialogs/dialogs.h"
#include "shared/text_helpers.h"

#include <QSet>

#include <algorithm>

namespace folivar::editors {

namespace {

// Line breaks as the value keeps them: CR LF, two characters each.
QString withCrLf(QString text)
{
    // Existing pairs are reduced to LF first, or the second step would turn CR LF into CR CR LF.
    // "a CR LF b LF c" ends with a pair at both breaks, and a second run changes nothing.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Skipping taken numbers stops at 99, because a step is made only while n + 1 is below this bound.
constexpr int OccurrenceBound = 100;

} // namespace

std::optional<QString> EditorCore::openNotes()
{
    // Cleared before the checks, so a refused open cannot leave an earlier row's text for
    // closeNotes to compare with.
    notesOpened_.reset();
    const int row = grid_.currentRow();
    if ((kind_.fieldsNeedNumber && number_.isEmpty()) || row < 0 || row >= grid_.dataRowCount())
        return std::nullopt;
    const QVariant value = grid_.value(row, QString::fromLatin1(ValueField));
    // The trimmed text is also the one remembered, so trimming alone does not count as a change on
    // closing.
    notesOpened_ = kind_.notesTrimmed ? TrimNull(value) : value.toString();
    return notesOpened_;
}

int EditorCore::notesGauge(const QString& text)
{
    // Measured with two characters per line break, as the text is stored. The division rounds
    // down, and a text twice NotesLength gives 100, not 200.
    return std::min(100, int(withCrLf(text).size() * 100 / NotesLength));
}

void EditorCore::closeNotes(const QString& typed)
{
    if (!notesOpened_)
        return;
    const QString opened = withCrLf(*notesOpened_);
    notesOpened_.reset();
    const int row = grid_.currentRow();
    // Both sides have gone through withCrLf, so a box that gives back bare LF breaks has not
    // changed the value.
    if (withCrLf(typed) == opened || row < 0 || row >= grid_.dataRowCount())
        return;
    // The length is checked on the composed text, since that is what gets cut and stored.
    const QString text = db::composedText(withCrLf(typed));
    if (text.size() > NotesLength)
        dialogs::msgBox(QStringLiteral("Text is too long.  The text has been truncated"));
    QVariant value = text.left(NotesLength);
    if (text.isEmpty())
        value = kind_.emptyNotesIsNull ? QVariant() : QVariant(QStringLiteral(""));
    grid_.setValue(row, QString::fromLatin1(ValueField), value);
    // An emptied value is stored as a cell edit that empties it is: at once
    // and unchecked, since the row's check would refuse an empty value.
    if (kind_.storesNotesAtOnce || text.isEmpty())
        grid_.storeRow(row, false);
}

void EditorCore::repeatField()
{
    const int row = grid_.currentRow();
    if ((kind_.fieldsNeedNumber && number_.isEmpty()) || row < 0 || row >= grid_.dataRowCount())
        return;
    const QString seg = grid_.value(row, QStringLiteral("Seg")).toString();
    bool numeric = false;
    // Blanks around the number are accepted, so " 3 " counts as 3; an empty or lettered Seg ends
    // the command.
    const int current = seg.trimmed().toInt(&numeric);
    if (!numeric)
        return;
    const QString brn = grid_.value(row, QStringLiteral("BRN")).toString();
    const QString tag = grid_.value(row, QStringLiteral("MARC")).toString();
    const QString item = grid_.value(row, QStringLiteral("Item")).toString();
    int n = current + 1;
    try {
        QSet<QString> used;
        // Numbers are collected for the whole tag, whatever the Item, because the copy takes every
        // row of the tag that shares this Seg. With 1, 2 and 3 in use and 2 current, n starts at 3
        // and settles on 4.
        for (const QSqlRecord& r : db::rows(db_, QStringLiteral("SELECT DISTINCT Seg FROM CAT WHERE BRN = ? AND MARC = ?"), {brn, tag}))
            used.insert(r.value(0).toString());
        for (;;) {
            // current + 1 is always tried, higher numbers only below the bound.
            while (used.contains(QString::number(n)) && n + 1 < OccurrenceBound)
                ++n;
            if (used.contains(QString::number(n)))
                return;
            db::Transaction transaction(db_);
            QString engineText;
            // CATValue and KeyValue are not among the copied columns, so the new rows take over
            // neither the text nor the authority link.
            const db::ErrorClass refused = db::tryExecute(
                db_,
                QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel) SELECT BRN, MARC, Item, ?, '0' FROM CAT "
                               "WHERE BRN = ? AND MARC = ? AND Seg = ?"),
                {QString::number(n), brn, tag, seg}, &engineText);
            if (refused == db::ErrorClass::None) {
                transaction.commit();
                break;
            }
            // Only a duplicate key leads to another pass, which has its own transaction; other
            // errors go to the handler below.
            if (refused != db::ErrorClass::DuplicateKey)
                throw db::DbError(refused, engineText);
            // Another workstation took the number meanwhile.
            used.insert(QString::number(n));
        }
    } catch (const db::DbError& e) {
        tell(e);
        return;
    }
    // The inserted rows are unknown to the grid until it is read again, so this must come before
    // findFirst.
    grid_.requery();
    const int moveTo = kind_.repeatFollowsSubfield
                           ? grid_.findFirst({{QStringLiteral("MARC"), tag}, {QStringLiteral("Item"), item},
                                              {QStringLiteral("Seg"), QString::number(n)}})
                           : row + 1;
    if (moveTo >= 0 && moveTo < grid_.dataRowCount())
        grid_.setCurrentRow(moveTo);
    view_.setCurrentCell(moveTo, QString::fromLatin1(ValueField));
    view_.focusGrid();
}

} // namespace folivar::editors
