/*
 * Holds typing and pasting to one shared count of the room left, in which a line break may weigh
 * more than one character.
 */
#include "limited_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace folivar {

namespace {

// A line break as the box holds it, and as a selection gives it.
bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

} // namespace

int LimitedTextEdit::lengthOf(const QString& text) const
{
    int length = 0;
    for (const QChar c : text)
        length += isLineBreak(c) ? lineBreakLength_ : 1;
    return length;
}

int LimitedTextEdit::room() const
{
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    // Selected text is about to be replaced, so its length is given back: with a maximum of 10, 10
    // held and 3 selected, 3 may be typed.
    return std::max(0, maxLength_ - lengthOf(toPlainText()) + lengthOf(textCursor().selectedText()));
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Backspace, arrows and the like carry no printable text and skip the check, so a full box can
    // still be shortened.
    const bool typesText = !event->text().isEmpty() && (event->text().at(0).isPrint() || lineBreak);
    if (typesText && room() < (lineBreak ? lineBreakLength_ : int(event->text().size()))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    // Otherwise the CR would count as a character besides its line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int left = room();
    qsizetype fits = 0;
    for (; fits < text.size(); ++fits) {
        left -= isLineBreak(text[fits]) ? lineBreakLength_ : 1;
        if (left < 0)
            break;
    }
    textCursor().insertText(text.left(fits));
}

} // namespace folivar
