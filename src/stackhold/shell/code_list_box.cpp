/*
 * Two combo boxes that a form can bind to a column through their user property: one translates
 * between descriptions and codes, the other between typed words and a letter.
 */
#include "code_list_box.h"

#include "platform/db/sql.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace folivar::shell {

CodeListBox::CodeListBox(QWidget* parent)
    : QComboBox(parent)
{
}

void CodeListBox::load(const db::Database& db, const QString& sql)
{
    // Taken before clear() loses it. Setting it again also undoes the combo's habit of making the
    // first added item current.
    const QString kept = code();
    clear();
    QSqlQuery q = db::exec(db, sql);
    while (q.next())
        addItem(q.value(1).toString(), q.value(0).toString());
    setCode(kept);
}

QString CodeListBox::code() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void CodeListBox::setCode(const QString& code)
{
    if (code.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    // The first match wins, whatever its case: setting "ab" where the list holds "AB" makes code()
    // return "AB".
    int index = -1;
    for (int i = 0; i < count() && index < 0; ++i)
        if (itemData(i).toString().compare(code, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0) {
        addItem(code, code);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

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
        // Clearing the index also clears the text, so the unknown text goes in afterwards.
        setCurrentIndex(-1);
        setEditText(flag);
    }
}

} // namespace folivar::shell
