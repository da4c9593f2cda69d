/*
 * Keeps a combo box, a hidden link box and a background colour in step. Loading fills all three,
 * dropping down replaces the list with look-up results and links the first, and typing into
 * existing text clears the link. Link changes by the user go through pick() or keyPressEvent().
 */
#include "authority_lookup_box.h"

#include "shared/grid/window_controls.h"
#include "shared/text_helpers.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace folivar::fastcat {

namespace {

// Keys that put a character into the box, Backspace among them; Delete,
// Enter, the arrows and control keys do not count.
bool producesCharacter(const QKeyEvent* event)
{
    // Backspace gives no printable text, so it needs its own test.
    if (event->key() == Qt::Key_Backspace)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

AuthorityLookupBox::AuthorityLookupBox(QLineEdit* link, LookUp lookUp, QWidget* parent)
    : QComboBox(parent), link_(link), lookUp_(std::move(lookUp))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Must follow setEditable(true), which installs a default completer that could complete the
    // typed text by itself.
    setCompleter(nullptr);
    setBackground(linkedColour());
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &AuthorityLookupBox::pick);
}

QColor AuthorityLookupBox::linkedColour()
{
    return QColor(255, 255, 255);
}

QColor AuthorityLookupBox::typedColour()
{
    return QColor(255, 255, 0);
}

void AuthorityLookupBox::setBackground(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    setPalette(colours);
}

void AuthorityLookupBox::showLoaded(const QString& text, const QString& link)
{
    clear();
    if (!text.isEmpty()) {
        addItem(text, link);
        setCurrentIndex(0);
    }
    setEditText(text);
    setBackground(linkedColour());
    link_->setText(link);
}

void AuthorityLookupBox::showPopup()
{
    dropDown();
    QComboBox::showPopup();
}

// Replaces the list with the matches for the trimmed text. An empty box only turns white and keeps
// its list and link.
void AuthorityLookupBox::dropDown()
{
    setBackground(linkedColour());
    if (currentText().isEmpty())
        return;
    Hourglass busy;
    const QString kept = currentText().trimmed();
    setEditText(kept);
    const std::vector<LookupEntry> entries = lookUp_(kept);
    // Clearing the list also clears the text of an editable box.
    clear();
    link_->clear();
    for (const LookupEntry& entry : entries)
        addItem(entry.text, entry.arn);
    if (!entries.empty()) {
        setCurrentIndex(0);
        // activated is emitted only for a choice by the user, so the first match has to be linked
        // here.
        pick(0);
    }
    // With no match the typed text is put back, still unlinked.
    if (currentText().isEmpty())
        setEditText(entries.empty() ? kept : entries.back().text);
}

void AuthorityLookupBox::pick(int index)
{
    if (index < 0)
        return;
    const QString arn = itemData(index).toString();
    link_->setText(arn.isEmpty() ? QString() : PadNumber(arn));
    setBackground(linkedColour());
}

void AuthorityLookupBox::keyPressEvent(QKeyEvent* event)
{
    // Runs before the base class handles the key, so currentText() is the text without it: the
    // first character typed into an empty box leaves it white, the second turns it yellow.
    if (producesCharacter(event)) {
        if (currentText().isEmpty()) {
            setBackground(linkedColour());
        } else {
            setBackground(typedColour());
            link_->clear();
        }
    }
    QComboBox::keyPressEvent(event);
}

} // namespace folivar::fastcat
