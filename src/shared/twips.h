#pragma once

namespace folivar {

// A length in twips, as the windows' designs give them, in pixels of a
// 96 dpi screen (15 twips to the pixel).
constexpr int twipsToPixels(int twips)
{
    return twips / 15;
}

} // namespace folivar
