#pragma once

#include "shared/fresh_schema.h"

#include <QString>

namespace folivar {

// The version of this release of the three programs. Major and minor are
// the schema version the programs work with.
constexpr int ProgramMajor = SchemaMajor;
constexpr int ProgramMinor = SchemaMinor;
constexpr int ProgramRevision = 12;

// "2.1.12", as the status bar shows it.
inline QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(ProgramMajor).arg(ProgramMinor).arg(ProgramRevision);
}

// A number as the system's number-to-text conversion writes it: a leading
// blank stands for the sign of a number that is not negative.
inline QString SignedNumberText(int n)
{
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}

} // namespace folivar
