#pragma once

#include <QString>

namespace folivar::members {

// The pop-up menus' "Delete Member": refused with "Stock still out for this
// member" while the member has a loan out (the desk could never take those
// copies back), otherwise asked and then the member row alone deleted.
// Failures are told. Returns whether the row was deleted.
bool deleteMemberRowAsked(const QString& memberNo);

} // namespace folivar::members
