/*
 * Moves the workstation settings between the settings store and the program values in g().
 * LoadSettings reads each as text and converts it where needed; SaveSettings writes text that the
 * same conversions read back. Both use the one store kept in g(). The computer and user names are
 * looked up on loading and not saved.
 */
#include "settings.h"

#include "program_values.h"
#include "workstation.h"

namespace folivar {

namespace {

const QString OPAC = QStringLiteral("OPAC");
const QString Stackhold = QStringLiteral("Stackhold");
const QString Loanhall = QStringLiteral("Loanhall");
const QString General = QStringLiteral("General");
const QString DefaultExplorer = QStringLiteral("c:\\program files\\internet explorer\\iexplore.exe ");

SettingsStore& store()
{
    // Created on first use; a store already placed in g().settings is kept and used instead.
    if (!g().settings)
        g().settings = std::make_shared<SettingsStore>();
    return *g().settings;
}

bool readBool(const QString& section, const QString& key, bool defaultValue)
{
    // The default is used twice: as text for an absent key, and as a bool for a stored text that
    // cannot be read.
    return settingToBool(store().value(section, key, defaultValue ? QStringLiteral("True") : QStringLiteral("False")),
                         defaultValue);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

std::optional<bool> parseSettingBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Numbers count by value: "-1" and "0.5" are true, "0" and "0.0" false, while "yes" or an
    // empty text gives nothing.
    const double number = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number != 0;
}

bool settingToBool(const QString& text, bool defaultValue)
{
    return parseSettingBool(text).value_or(defaultValue);
}

qint16 settingToShort(const QString& text, qint16 defaultValue)
{
    bool ok = false;
    // The conversion fails outside -32768 to 32767, so "40000" gives the default instead of a
    // wrapped number; "35.5" fails as well.
    const short value = text.trimmed().toShort(&ok);
    return ok ? value : defaultValue;
}

void LoadSettings()
{
    ProgramValues& v = g();
    v.gCounter = readBool(OPAC, QStringLiteral("Counter"), false);
    v.gOPACPrintButton = readBool(OPAC, QStringLiteral("OPACPrintButton"), false);
    // Keep the two defaults equal: the text serves an absent key, the number a text that is no
    // 16-bit whole number.
    v.gTextSize = settingToShort(store().value(Stackhold, QStringLiteral("TextSize"), QStringLiteral("35")), 35);
    v.gSearchBRNFirst = readBool(Stackhold, QStringLiteral("SearchBRNFirst"), true);
    v.gShowIssues = readBool(Loanhall, QStringLiteral("ShowIssues"), false);
    v.gInstalled = readBool(Stackhold, QStringLiteral("Installed"), false);
    v.gExplorer = store().value(OPAC, QStringLiteral("Explorer"), DefaultExplorer);
    v.gLocation = store().value(General, QStringLiteral("Location"), QString());
    v.gShowMember = readBool(General, QStringLiteral("ShowMember"), true);
    v.gSortByShelf = readBool(General, QStringLiteral("SortByShelf"), false);
    v.gComputerName = ComputerName();
    v.gUserName = UserName();
}

void SaveSettings()
{
    // Every setting is written, including those whose key was absent on loading, so a save turns
    // defaults into stored values.
    const ProgramValues& v = g();
    SettingsStore& s = store();
    s.setValue(OPAC, QStringLiteral("Counter"), boolText(v.gCounter));
    s.setValue(OPAC, QStringLiteral("OPACPrintButton"), boolText(v.gOPACPrintButton));
    s.setValue(Stackhold, QStringLiteral("TextSize"), QString::number(v.gTextSize));
    s.setValue(Stackhold, QStringLiteral("SearchBRNFirst"), boolText(v.gSearchBRNFirst));
    s.setValue(Stackhold, QStringLiteral("Installed"), boolText(v.gInstalled));
    s.setValue(Loanhall, QStringLiteral("ShowIssues"), boolText(v.gShowIssues));
    s.setValue(OPAC, QStringLiteral("Explorer"), v.gExplorer);
    s.setValue(General, QStringLiteral("Location"), v.gLocation);
    s.setValue(General, QStringLiteral("ShowMember"), boolText(v.gShowMember));
    s.setValue(General, QStringLiteral("SortByShelf"), boolText(v.gSortByShelf));
    s.sync();
}

} // namespace folivar
