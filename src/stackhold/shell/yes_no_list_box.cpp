/*
 * Translates between the text of an editable combo box and a one-letter flag, starting with no
 * entry chosen.
 */
#include "yes_no_list_box.h"

namespace folivar::shell {

YesNoListBox::YesNoListBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    setCurrentIndex(-1);
}

QString YesNoListBox::flag() const
{
    return currentText().trimmed().left(1).toUpper();
}

void YesNoListBox::setFlag(const QString& flag)
{
    const QString letter = flag.trimmed().left(1).toUpper();
    if (letter == QLatin1String("Y"))
        setCurrentIndex(0);
    else if (letter == QLatin1String("N"))
        setCurrentIndex(1);
    else {
        // The index is cleared first, as that also empties the edit text; setEditText() then shows
        // the unrecognised text unchanged.
        setCurrentIndex(-1);
        setEditText(flag);
    }
}

} // namespace folivar::shell
