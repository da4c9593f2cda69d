/*
 * Keeps the text as UTF-8 too, so what() can return a pointer the object owns.
 */
#include "db_error.h"

namespace folivar::db {

DbError::DbError(ErrorClass errorClass, const QString& text, const QString& nativeCode)
    : errorClass_(errorClass), text_(text), nativeCode_(nativeCode), utf8_(text.toStdString())
{
}

} // namespace folivar::db
