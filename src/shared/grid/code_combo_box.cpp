/*
 * Keeps each entry's code as item data behind the description shown; fill passes its rows to
 * setEntries, which restores the choice through setCode.
 */
#include "code_combo_box.h"

#include "platform/db/sql.h"

namespace folivar {

CodeComboBox::CodeComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit codeChanged(code()); });
}

void CodeComboBox::fill(const db::Database& db, const QString& sql, const QVariantList& values)
{
    QList<std::pair<QString, QString>> entries;
    for (const QSqlRecord& row : db::rows(db, sql, values))
        entries.append({row.value(0).toString(), row.count() > 1 ? row.value(1).toString() : QString()});
    setEntries(entries);
}

void CodeComboBox::setEntries(const QList<std::pair<QString, QString>>& entries)
{
    const QVariant chosen = code();
    // Clearing and refilling moves the current index, which would announce codes nobody chose.
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& [code, description] : entries)
        addItem(description.isEmpty() ? code : description, code);
    // The first entry added to an empty list becomes current, so this also undoes that when no
    // code was chosen.
    setCode(chosen);
}

QVariant CodeComboBox::code() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void CodeComboBox::setCode(const QVariant& code)
{
    const QString text = code.toString();
    if (code.isNull() || text.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    // The entry's own spelling wins: setting "av" on a list that holds "AV" makes code() return
    // "AV".
    int at = findData(text, Qt::UserRole, Qt::MatchFixedString);
    if (at < 0) {
        addItem(text, text);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

} // namespace folivar
