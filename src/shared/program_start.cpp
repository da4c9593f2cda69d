/*
 * Joins a program's arguments into one text, empty without any.
 */
#include "program_start.h"

namespace folivar {

QString commandLineOf(const QStringList& arguments)
{
    return arguments.mid(1).join(u' ');
}

} // namespace folivar
