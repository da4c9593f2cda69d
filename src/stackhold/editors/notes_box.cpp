#include "notes_box.h"

#include "editor_grid_view.h"

#include <QFocusEvent>
#include <QTableView>
#include <QTextCursor>

namespace folivar::editors {

NotesBox::NotesBox(QTableView* grid, QWidget* container, int rowsHigh, QPoint offset)
    : LimitedTextEdit(container), grid_(grid), container_(container), rowsHigh_(rowsHigh), offset_(offset)
{
    setObjectName(QStringLiteral("Text4"));
    hide();
}

void NotesBox::open(const QString& text, int valueColumn)
{
    const int row = grid_->currentIndex().row();
    if (row < 0)
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    grid_->setEnabled(false);
    setGeometry(notesBoxRect(grid_, row, valueColumn, rowsHigh_, container_, offset_));
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void NotesBox::focusOutEvent(QFocusEvent* event)
{
    LimitedTextEdit::focusOutEvent(event);
    // A menu of the box or another program in front takes the focus only
    // for a while: the box stays open.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    finish();
}

void NotesBox::finish()
{
    if (!isVisible())
        return;
    grid_->setEnabled(true);
    hide();
    emit closed(toPlainText());
}

} // namespace folivar::editors
