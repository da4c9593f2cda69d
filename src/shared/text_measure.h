#pragma once

#include <QString>

namespace folivar {

// A surface that text is drawn on, as the line-fitting helpers see it: its own
// width and the drawn width of a text in its font, both in the same unit.
// The engine library knows no fonts; a window implements this over its font
// metrics, and tests implement it with a table of widths.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;

    // The usable width of the surface.
    virtual double width() const = 0;

    // The width the text takes when drawn on the surface.
    virtual double textWidth(const QString& text) const = 0;
};

} // namespace folivar
