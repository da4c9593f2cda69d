#pragma once

namespace folivar::parameters {

// Makes the parameter windows known to the menu by their system names.
void registerParameterWindows();

} // namespace folivar::parameters
