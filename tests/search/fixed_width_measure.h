#pragma once

#include "shared/text_measure.h"

namespace folivar::test {

// A surface 600 units wide on which every character is 6 units wide.
class FixedWidthMeasure final : public TextMeasure {
public:
    double width() const override { return 600; }
    double textWidth(const QString& text) const override { return 6.0 * text.size(); }
};

} // namespace folivar::test
