#pragma once

#include <QString>

#include <optional>

namespace folivar::search {

// What a field code of the search engine searches.
enum class FieldFamily { Catalogue, Authority, Isbn, Dewey, Member };

constexpr qint16 kCompleteCatalogue = 0;
constexpr qint16 kCompleteAuthorities = 9;
constexpr qint16 kIsbnField = 17;
constexpr qint16 kDeweyField = 18;
constexpr qint16 kMemberField = 101;

// The family of a field code; nullopt for a code no search knows.
std::optional<FieldFamily> familyOf(qint16 field);

// The first digit of the tags a catalogue field searches: "" for the whole
// catalogue, "2" to "9" for the tag blocks 2XX to 9XX.
QString tagBlock(qint16 field);

// The authority type an authority field searches; "" for every type.
QString authorityType(qint16 field);

// The tag pattern of the server's catalogue search ("_%" for every tag).
QString serverTagPattern(qint16 field);

// The type argument of the server's authority search ("%" for every type).
QString serverTypeArgument(qint16 field);

} // namespace folivar::search
