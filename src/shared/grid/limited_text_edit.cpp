#include "limited_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace folivar {

int LimitedTextEdit::room() const
{
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    const int selected = int(textCursor().selectedText().size());
    return std::max(0, maxLength_ - int(toPlainText().size()) + selected);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool typesText = !event->text().isEmpty() && (event->text().at(0).isPrint() || event->key() == Qt::Key_Return
                                                         || event->key() == Qt::Key_Enter);
    if (typesText && room() < int(event->text().size())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    textCursor().insertText(source->text().left(room()));
}

} // namespace folivar
