/*
 * Checks how settings travel between an ini file and the global program values. LoadSettings fills
 * the globals through the store in g().settings, using defaults for missing keys, and SaveSettings
 * writes them back. The tests prepare and inspect the file through QSettings objects of their own,
 * so they see what was stored and not just what the globals hold. The text conversions are also
 * tested alone, without a file.
 */
#include "shared/program_values.h"
#include "shared/settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace folivar;

namespace {

struct SettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it.
    QString ini = dir.filePath(QStringLiteral("Folivar.ini"));
    ProgramScope scope;

    void SetUp() override { g().settings = std::make_shared<SettingsStore>(ini); }
    void write(const QString& key, const QString& value)
    {
        // A local object on purpose: its destructor writes the value to the file before the test
        // goes on to LoadSettings.
        QSettings raw(ini, QSettings::IniFormat);
        raw.setValue(key, value);
    }
    QString stored(const QString& key) const { return QSettings(ini, QSettings::IniFormat).value(key).toString(); }
};

} // namespace

TEST_F(SettingsFixture, AnEmptyStoreGivesTheDefaultsAndSavingWritesAllTen)
{
    LoadSettings();
    const ProgramValues& v = g();
    EXPECT_FALSE(v.gCounter);
    EXPECT_FALSE(v.gOPACPrintButton);
    EXPECT_EQ(v.gTextSize, 35);
    EXPECT_TRUE(v.gSearchBRNFirst);
    EXPECT_FALSE(v.gShowIssues);
    EXPECT_FALSE(v.gInstalled);
    // The trailing blank belongs to the default and has to survive saving, as the table below
    // expects.
    EXPECT_EQ(v.gExplorer, QStringLiteral("c:\\program files\\internet explorer\\iexplore.exe "));
    EXPECT_EQ(v.gLocation, QString());
    EXPECT_TRUE(v.gShowMember);
    EXPECT_FALSE(v.gSortByShelf);

    SaveSettings();
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"OPAC/Counter", "False"},          {"OPAC/OPACPrintButton", "False"}, {"Stackhold/TextSize", "35"},
        {"Stackhold/SearchBRNFirst", "True"}, {"Stackhold/Installed", "False"},  {"Loanhall/ShowIssues", "False"},
        {"OPAC/Explorer", "c:\\program files\\internet explorer\\iexplore.exe "},
        {"General/Location", ""},           {"General/ShowMember", "True"},      {"General/SortByShelf", "False"},
    };
    QSettings raw(ini, QSettings::IniFormat);
    // Together with the loop this rules out both missing and extra keys.
    EXPECT_EQ(raw.allKeys().size(), 10);
    for (const auto& e : expected) {
        // Needed beside the value check: a missing General/Location would also read as an empty
        // string.
        EXPECT_TRUE(raw.contains(QString::fromLatin1(e.key))) << e.key;
        EXPECT_EQ(raw.value(QString::fromLatin1(e.key)).toString(), QString::fromLatin1(e.value)) << e.key;
    }
}

TEST_F(SettingsFixture, StoredValuesAreReadInAnyLetterCaseAndWrittenBackInTheirForm)
{
    // Section and key differ in letter case from the names that SaveSettings uses, yet the value
    // must be found and remain readable under this spelling.
    write(QStringLiteral("stackhold/textsize"), QStringLiteral("40"));
    write(QStringLiteral("Stackhold/SearchBRNFirst"), QStringLiteral("false"));
    write(QStringLiteral("GENERAL/Location"), QStringLiteral("BRANCH"));
    LoadSettings();
    EXPECT_EQ(g().gTextSize, 40);
    EXPECT_FALSE(g().gSearchBRNFirst);
    EXPECT_EQ(g().gLocation, QStringLiteral("BRANCH"));
    SaveSettings();
    EXPECT_EQ(stored(QStringLiteral("stackhold/textsize")), QStringLiteral("40"));
    // Stored as "false", written back as "False": booleans take the program's own spelling on
    // saving.
    EXPECT_EQ(stored(QStringLiteral("Stackhold/SearchBRNFirst")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("GENERAL/Location")), QStringLiteral("BRANCH"));
}

TEST_F(SettingsFixture, InstalledIsCarriedFromLoadToSave)
{
    write(QStringLiteral("Stackhold/Installed"), QStringLiteral("TRUE"));
    LoadSettings();
    EXPECT_TRUE(g().gInstalled);
    SaveSettings();
    EXPECT_EQ(stored(QStringLiteral("Stackhold/Installed")), QStringLiteral("True"));
}

TEST(SettingValues, ConvertAsTheStoreHoldsThem)
{
    // Letter case does not matter, and numbers count as true unless zero, so "-1" and "2" are
    // true. Text that is neither, such as "yes", gives the default, which is why it appears with
    // both defaults.
    const struct {
        const char* text;
        bool defaultValue;
        bool expected;
    } booleans[] = {
        {"True", false, true}, {"TRUE", false, true},  {"false", true, false}, {"0", true, false},
        {"-1", false, true},   {"2", false, true},     {"yes", true, true},    {"yes", false, false},
        {"", true, true},
    };
    for (const auto& c : booleans)
        EXPECT_EQ(settingToBool(QString::fromLatin1(c.text), c.defaultValue), c.expected) << c.text;

    EXPECT_EQ(settingToShort(QStringLiteral("40"), 35), 40);
    EXPECT_EQ(settingToShort(QStringLiteral(" 7 "), 35), 7);
    // Beyond 32767, the largest signed 16-bit value, so the default is returned instead of a
    // wrapped number.
    EXPECT_EQ(settingToShort(QStringLiteral("40000"), 35), 35);
    EXPECT_EQ(settingToShort(QStringLiteral("wide"), 35), 35);
}
