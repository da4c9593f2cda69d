#include "code_combo_box.h"

#include "platform/db/sql.h"

namespace folivar {

CodeComboBox::CodeComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit codeChanged(code()); });
}

void CodeComboBox::fill(const db::Database& db, const QString& sql, const QVariantList& values)
{
    const QVariant chosen = code();
    const std::vector<QSqlRecord> rows = db::rows(db, sql, values);
    const QSignalBlocker quiet(this);
    clear();
    for (const QSqlRecord& row : rows) {
        const QString code = row.value(0).toString();
        const QString shown = row.count() > 1 ? row.value(1).toString() : QString();
        addItem(shown.isEmpty() ? code : shown, code);
    }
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
    int at = findData(text, Qt::UserRole, Qt::MatchFixedString);
    if (at < 0) {
        addItem(text, text);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

} // namespace folivar
