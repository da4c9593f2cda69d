#pragma once

#include "shared/grid/limited_text_edit.h"

#include <QPoint>

class QTableView;

namespace folivar::editors {

// The notes box "Text4": a multi-line box laid over the grid's value cell
// of the current row, several rows high, in which a long value is read and
// typed. While it is open the grid is disabled; as soon as it loses the
// focus to another control of the program it enables the grid, hides and
// hands its text back through closed().
class NotesBox : public LimitedTextEdit {
    Q_OBJECT
public:
    // The box lives on `container` (an ancestor of the grid), `rowsHigh`
    // grid rows high, moved by `offset` from the value cell's corner.
    NotesBox(QTableView* grid, QWidget* container, int rowsHigh, QPoint offset);

    // Opens the box with `text` over the value cell of the grid's current row.
    void open(const QString& text, int valueColumn);
    bool isOpen() const { return isVisible(); }

signals:
    void closed(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void finish();

    QTableView* grid_;
    QWidget* container_;
    int rowsHigh_;
    QPoint offset_;
};

} // namespace folivar::editors
