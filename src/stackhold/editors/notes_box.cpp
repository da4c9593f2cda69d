#include "notes_box.h"

#include "editor_grid_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTableView>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace folivar::editors {

NotesBox::NotesBox(QTableView* grid, QWidget* container, int rowsHigh, QPoint offset)
    : QPlainTextEdit(container), grid_(grid), container_(container), rowsHigh_(rowsHigh), offset_(offset)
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
    QPlainTextEdit::focusOutEvent(event);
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

int NotesBox::room() const
{
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    const int selected = int(textCursor().selectedText().size());
    return std::max(0, maxLength_ - int(toPlainText().size()) + selected);
}

void NotesBox::keyPressEvent(QKeyEvent* event)
{
    const bool typesText = !event->text().isEmpty() && (event->text().at(0).isPrint() || event->key() == Qt::Key_Return
                                                         || event->key() == Qt::Key_Enter);
    if (typesText && room() < int(event->text().size())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotesBox::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    textCursor().insertText(source->text().left(room()));
}

} // namespace folivar::editors
