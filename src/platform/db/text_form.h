#pragma once

#include <QString>

namespace folivar::db {

// Text in the one form the system stores: composed (Unicode NFC), so that an
// accented letter typed as a letter and a combining accent is the same text
// as the accented letter typed at once.
inline QString composedText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// Text as index terms and searches compare it: composed, every letter in
// capitals. The same fold is the SQL function folivar_upper of both engines.
inline QString foldedText(const QString& text)
{
    return composedText(text).toUpper();
}

} // namespace folivar::db
