#pragma once

#include "upgrade_run.h"

namespace folivar::startup {

// Publisher authorities from the imprint: the authority type PUBL controls
// UNIMARC 210 c from now on, and every distinct publisher text catalogued
// there becomes one PUBL authority with the next authority number, linked
// from each of its CAT rows. Blank and missing texts get none.
void createPublisherAuthorities(const UpgradeRun& run);

} // namespace folivar::startup
