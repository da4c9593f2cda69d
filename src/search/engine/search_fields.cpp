/*
 * Sorts field codes into families and turns them into search arguments. The named codes serve as
 * range limits: a code between two of them picks one tag block or authority type, while the
 * "complete" codes set no limit, which is an empty string here and a wildcard for the server.
 */
#include "search_fields.h"

#include <array>

namespace folivar::search {

namespace {
// In the order of the field codes: 10 is "PERS" and 16 is "PUBL". The list must fill the range
// between kCompleteAuthorities and kIsbnField, since authorityType indexes it unchecked.
const std::array<const char*, 7> authorityTypes{"PERS", "SUBJ", "TITL", "CORP", "KEYW", "SERI", "PUBL"};
}

std::optional<FieldFamily> familyOf(qint16 field)
{
    if (field >= kCompleteCatalogue && field < kCompleteAuthorities)
        return FieldFamily::Catalogue;
    if (field >= kCompleteAuthorities && field < kIsbnField)
        return FieldFamily::Authority;
    if (field == kIsbnField)
        return FieldFamily::Isbn;
    if (field == kDeweyField)
        return FieldFamily::Dewey;
    if (field == kMemberField)
        return FieldFamily::Member;
    return std::nullopt;
}

QString tagBlock(qint16 field)
{
    if (field <= kCompleteCatalogue || field >= kCompleteAuthorities)
        return QString();
    // Code 1 gives "2" and code 8 gives "9".
    return QString::number(field + 1);
}

QString authorityType(qint16 field)
{
    if (field <= kCompleteAuthorities || field >= kIsbnField)
        return QString();
    return QString::fromLatin1(authorityTypes[std::size_t(field - kCompleteAuthorities - 1)]);
}

QString serverTagPattern(qint16 field)
{
    const QString block = tagBlock(field);
    return block.isEmpty() ? QStringLiteral("_%") : block + QLatin1Char('%');
}

QString serverTypeArgument(qint16 field)
{
    const QString type = authorityType(field);
    return type.isEmpty() ? QStringLiteral("%") : type;
}

} // namespace folivar::search
