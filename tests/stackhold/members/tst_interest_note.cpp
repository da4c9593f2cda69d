/*
 * Checks the text that interestNote builds from a library name, two dates and rows of heading and
 * title. The whole note is compared with one literal, so a changed blank, line end or underline
 * fails the test.
 */
#include "stackhold/members/interest_note.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace folivar::members;

TEST(InterestNote, IsWrittenLineByLineWithAHeadingForEachRunOfRows)
{
    // Not English here: the month names must stay English.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QList<ReminderRow> rows{{"Gardening", "Roses in winter"},
                                  {"Gardening", "Roses in winter"},  // linked through two subfields
                                  {"Rivers", "The silent river"},
                                  {"Gardening", "Soil"}};
    // Underlines match the text above without its colon: 12 signs for the library name, 9 for
    // Gardening. The repeated title stays, and no line break follows the last row.
    const QString expected = QStringLiteral(
        "Riverside PL\r\n"
        "============\r\n"
        "You have registered your interests with the library.  \r\n"
        "The following items, received between 05 January 2024 and 29 February 2024 may be of interest to you\"\r\n"
        "\r\n"
        "Gardening:\r\n"
        "---------\r\n"
        "   Roses in winter\r\n"
        "   Roses in winter\r\n"
        "\r\n"
        "Rivers:\r\n"
        "------\r\n"
        "   The silent river\r\n"
        "\r\n"
        "Gardening:\r\n"
        "---------\r\n"
        "   Soil");
    EXPECT_EQ(interestNote(QStringLiteral("Riverside PL"), QDate(2024, 1, 5), QDate(2024, 2, 29), rows), expected);
    // The default locale belongs to the whole process.
    QLocale::setDefault(QLocale::c());
}
