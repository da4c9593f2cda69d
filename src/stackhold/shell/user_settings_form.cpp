/*
 * Translates between the shared program values and the nine texts of the settings dialog. The
 * captions, the texts and the row numbers in applyUserSettings() follow one order, so adding or
 * moving a setting means changing all three. Applying checks the number and the yes/no rows first,
 * then assigns, saves and loads again.
 */
#include "user_settings_form.h"

#include "shared/program_values.h"
#include "shared/settings.h"

#include <cmath>
#include <limits>

namespace folivar::shell {

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QStringList userSettingCaptions()
{
    return {QStringLiteral("Size of Catalog Column"), QStringLiteral("Search BRN First"), QStringLiteral("Counter on OPAC"),
            QStringLiteral("Show Issues"),            QStringLiteral("Location  Code"),   QStringLiteral("Internet Explorer"),
            QStringLiteral("OPAC Print Button"),      QStringLiteral("Member Number Priority"), QStringLiteral("Sort By Shelf")};
}

QStringList userSettingTexts()
{
    const ProgramValues& v = g();
    return {QString::number(v.gTextSize), boolText(v.gSearchBRNFirst), boolText(v.gCounter), boolText(v.gShowIssues),
            v.gLocation, v.gExplorer, boolText(v.gOPACPrintButton), boolText(v.gShowMember), boolText(v.gSortByShelf)};
}

std::optional<QString> applyUserSettings(const QStringList& texts)
{
    const QStringList captions = userSettingCaptions();
    const auto failure = [&](const QString& error, int row) { return error + QStringLiteral(" for ") + captions[row]; };

    bool ok = false;
    // value(0) gives an empty text when the list is too short, and that is refused as a mismatch
    // like any other non-number.
    const double size = texts.value(0).trimmed().toDouble(&ok);
    if (!ok)
        return failure(QStringLiteral("Type mismatch"), 0);
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4. The range is tested after rounding, so 32767.4 passes as 32767 while 32767.5 becomes
    // 32768 and is refused.
    const double rounded = std::nearbyint(size);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return failure(QStringLiteral("Overflow"), 0);
    // Indexed by row number; entries 0, 4 and 5 stay unused, being the number and the two free
    // texts.
    bool flags[9] = {};
    for (int row : {1, 2, 3, 6, 7, 8}) {
        const std::optional<bool> value = parseSettingBool(texts.value(row));
        if (!value)
            return failure(QStringLiteral("Type mismatch"), row);
        flags[row] = *value;
    }

    // Nothing shared is touched above this point, which is why a refused text leaves every setting
    // as it was.
    ProgramValues& v = g();
    v.gTextSize = qint16(rounded);
    v.gSearchBRNFirst = flags[1];
    v.gCounter = flags[2];
    v.gShowIssues = flags[3];
    v.gLocation = texts.value(4);
    v.gExplorer = texts.value(5);
    v.gOPACPrintButton = flags[6];
    v.gShowMember = flags[7];
    v.gSortByShelf = flags[8];
    // A standard exception from saving or loading becomes the returned message, so the dialog can
    // show it like a failed check.
    try {
        SaveSettings();
        LoadSettings();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

} // namespace folivar::shell
