#pragma once

#include <QPlainTextEdit>
#include <QPoint>

class QTableView;

namespace folivar::editors {

// The notes box "Text4": a multi-line box laid over the grid's value cell
// of the current row, several rows high, in which a long value is read and
// typed. While it is open the grid is disabled; as soon as it loses the
// focus to another control of the program it enables the grid, hides and
// hands its text back through closed().
class NotesBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The box lives on `container` (an ancestor of the grid), `rowsHigh`
    // grid rows high, moved by `offset` from the value cell's corner.
    NotesBox(QTableView* grid, QWidget* container, int rowsHigh, QPoint offset);

    // The most characters that typing or pasting fills the box to (0, the
    // default: no limit); a longer value opens whole.
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }

    // Opens the box with `text` over the value cell of the grid's current row.
    void open(const QString& text, int valueColumn);
    bool isOpen() const { return isVisible(); }

signals:
    void closed(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters that may still be typed or pasted over the selection.
    int room() const;
    void finish();

    QTableView* grid_;
    QWidget* container_;
    int rowsHigh_;
    QPoint offset_;
    int maxLength_ = 0;
};

} // namespace folivar::editors
