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
    // How many of them a line break takes: 1, the default; 2 where the
    // text is stored with CR LF.
    void setLineBreakLength(int length) { lineBreakLength_ = length; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The characters a text takes of the maximum.
    int lengthOf(const QString& text) const;
    // Characters that may still be typed or pasted over the selection.
    int room() const;

    int maxLength_ = 0;
    int lineBreakLength_ = 1;
};

} // namespace folivar
