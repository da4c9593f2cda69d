#pragma once

#include <QPlainTextEdit>

namespace folivar {

// A multi-line box that takes no more characters than its column holds, as
// a line box with a maximum length does: typing stops at the limit and a
// paste is cut to the room left. A longer text set by the program is shown
// whole.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    // The most characters (0, the default: no limit).
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters that may still be typed or pasted over the selection.
    int room() const;

    int maxLength_ = 0;
};

} // namespace folivar
