// How typed text becomes terms and server arguments, which fields search
// what, which node OK picks, the prompt texts and web links.
#include "search/engine/result_loading.h"
#include "search/engine/result_picking.h"
#include "search/engine/search_fields.h"
#include "search/engine/search_terms.h"
#include "search/engine/web_link.h"

#include "platform/dialogs/scripted_responder.h"

#include <gtest/gtest.h>

using namespace folivar;
using namespace folivar::search;

namespace {

// Both lists are upper case with spaces between the words. THE stands in both, OF only in the
// second.
const WordLists lists{QStringLiteral("THE A AN"), QStringLiteral("AND OR OF THE IN ON AT TO FOR BY WITH FROM")};

TEST(SearchTerms, AreCutAsTheIndexCutsAValue)
{
    // Each row goes through both functions with the same lists. An apostrophe splits, so O'Brien
    // leaves a single O, and single letters are dropped, as "x y z" shows. A full stop or slash
    // inside a term stays, which keeps CO. and 598.2/09 whole. Repeats are found after
    // upper-casing, so three spellings of river give one term.
    const struct {
        const char* text;
        QStringList catalogue;
        QStringList authority;
    } cases[] = {
        {"river salt", {"RIVER", "SALT"}, {"RIVER", "SALT"}},
        {"O'Brien & Co.", {"BRIEN", "CO."}, {"BRIEN", "CO."}},
        {"\"silent river\" flows", {"SILENT", "RIVER", "FLOWS"}, {"SILENT", "RIVER", "FLOWS"}},
        {"THE river", {"RIVER"}, {"RIVER"}},           // THE is in the lists, as typed
        {"the river", {"THE", "RIVER"}, {"THE", "RIVER"}},
        {"river OF salt", {"RIVER", "SALT"}, {"RIVER", "SALT"}},
        {"river River RIVER", {"RIVER"}, {"RIVER"}},
        {"x y z", {}, {}},
        {"café müller", {"CAFÉ", "MÜLLER"}, {"CAFÉ", "MÜLLER"}},
        {"cafe\u0301 mu\u0308ller", {"CAFÉ", "MÜLLER"}, {"CAFÉ", "MÜLLER"}},  // composed first
        {"598.2/09 r*s", {"598.2/09"}, {"598.2/09"}},  // "*" is no wildcard: it splits
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        // The table holds umlauts and combining accents as UTF-8; read as Latin-1, each would turn
        // into several wrong characters.
        EXPECT_EQ(CatalogueTerms(QString::fromUtf8(c.text), lists), c.catalogue) << c.text;
        EXPECT_EQ(AuthorityTerms(QString::fromUtf8(c.text), lists), c.authority) << c.text;
    }
    // Hyphens and spaces are taken out before the text is cut, so a number typed in groups stays
    // one term, and the check letter x becomes X.
    EXPECT_EQ(IsbnTerms(QStringLiteral("978-0-14 044913-x"), lists), QStringList{QStringLiteral("978014044913X")});
    // A colon does split, unlike the hyphen in 0-19.
    EXPECT_EQ(IsbnTerms(QStringLiteral("ISBN:0-19"), lists), (QStringList{QStringLiteral("ISBN"), QStringLiteral("019")}));
}

TEST(SearchTerms, FillSixServerSlots)
{
    // Seven terms for six slots, to show what happens to the surplus.
    const QStringList terms{"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN"};
    const QVariantList whole = CatalogueTermSlots(terms, MatchKind::WholeTerm);
    // Stops the test on a wrong size, because front() and back() on an empty list are undefined.
    ASSERT_EQ(whole.size(), 6);
    EXPECT_EQ(whole.front().toString(), QStringLiteral("ONE"));
    EXPECT_EQ(whole.back().toString(), QStringLiteral("SIX"));  // the seventh is not sent
    // The kind of match decides where the wildcard goes: after the term for its start, on both
    // sides for any part of it, and nowhere for a whole term.
    EXPECT_EQ(CatalogueTermSlots({"RIV"}, MatchKind::StartOfTerm).front().toString(), QStringLiteral("RIV%"));
    EXPECT_EQ(CatalogueTermSlots({"IVE"}, MatchKind::AnyPart).front().toString(), QStringLiteral("%IVE%"));
    // No terms still give six slots, each of them null. A pattern such as "%%" built from an empty
    // term would match every text instead.
    const QVariantList none = CatalogueTermSlots({}, MatchKind::AnyPart);
    ASSERT_EQ(none.size(), 6);
    for (const QVariant& slot : none)
        EXPECT_TRUE(slot.isNull());
    const QVariantList authority = AuthorityTermSlots({"SMITH", "JOHN"});
    ASSERT_EQ(authority.size(), 6);
    EXPECT_EQ(authority[1].toString(), QStringLiteral("JOHN"));
    EXPECT_TRUE(authority[2].isNull());
}

TEST(SearchTerms, PrefixRangesAndPieces)
{
    // The end of a prefix range is the prefix with its last character raised by one. Terms that
    // start with RIV sort from RIV up to, but not including, RIW when compared by character code.
    EXPECT_EQ(PrefixEnd(QStringLiteral("RIV")), QStringLiteral("RIW"));
    EXPECT_EQ(PrefixEnd(QStringLiteral("8")), QStringLiteral("9"));
    // The step follows the character code, with no wrap to A: "[" comes right after "Z".
    EXPECT_EQ(PrefixEnd(QStringLiteral("Z")), QStringLiteral("["));
    // An empty prefix has no last character to raise, so there is no upper end.
    EXPECT_EQ(PrefixEnd(QString()), QString());
    // Characters are counted, not bytes: the same word takes nine bytes in UTF-8.
    EXPECT_EQ(CharacterCount(QStringLiteral("Ölmühle")), 7);
    EXPECT_EQ(Trigrams(QStringLiteral("RIVER")), (QStringList{"RIV", "IVE", "VER"}));
    // AAAA has two windows of three letters, but both read AAA and the piece is kept once.
    EXPECT_EQ(Trigrams(QStringLiteral("AAAA")), QStringList{"AAA"});
    EXPECT_TRUE(Trigrams(QStringLiteral("AB")).isEmpty());
    // Only a to z change case. The é is left as it is, in contrast to the terms above, where it
    // becomes É.
    EXPECT_EQ(AsciiUpper(QStringLiteral("aZé")), QStringLiteral("AZé"));
    EXPECT_EQ(AsciiLower(QStringLiteral("AzÉ")), QStringLiteral("azÉ"));
}

TEST(SearchFields, NameWhatTheySearch)
{
    // The checks sit on the edges of each range: 0 to 8, 9 to 16, then the single numbers 17, 18
    // and 101. A number outside them, such as 19 or -1, gives no family at all.
    EXPECT_EQ(familyOf(0), FieldFamily::Catalogue);
    EXPECT_EQ(familyOf(8), FieldFamily::Catalogue);
    EXPECT_EQ(familyOf(9), FieldFamily::Authority);
    EXPECT_EQ(familyOf(16), FieldFamily::Authority);
    EXPECT_EQ(familyOf(17), FieldFamily::Isbn);
    EXPECT_EQ(familyOf(18), FieldFamily::Dewey);
    EXPECT_EQ(familyOf(101), FieldFamily::Member);
    EXPECT_FALSE(familyOf(19).has_value());
    EXPECT_FALSE(familyOf(-1).has_value());
    // For fields 1 to 8 the tag's first digit is the field number plus one, so field 1 asks for
    // "2%". Field 0 takes a tag with any first character, but "_" requires at least one.
    const char* patterns[] = {"_%", "2%", "3%", "4%", "5%", "6%", "7%", "8%", "9%"};
    for (qint16 field = 0; field <= 8; ++field)
        EXPECT_EQ(serverTagPattern(field), QString::fromLatin1(patterns[field])) << field;
    // The list starts at field 9, hence the offset below; that field accepts any type.
    const char* types[] = {"%", "PERS", "SUBJ", "TITL", "CORP", "KEYW", "SERI", "PUBL"};
    for (qint16 field = 9; field <= 16; ++field)
        EXPECT_EQ(serverTypeArgument(field), QString::fromLatin1(types[field - 9])) << field;
}

TEST(PickNode, FollowsTheKindOfNodeAndWhatTheCallerTakes)
{
    using Action = PickOutcome::Action;
    const struct {
        const char* key;
        bool brn, arn, mem;
        Action action;
        const char* picked;
        const char* message;
        // Among these rows it is set when an A or M key is refused, and not for a refused B or S
        // key.
        bool clearKey;
    } cases[] = {
        {"B00000001", true, false, false, Action::Pick, "00000001", "", false},
        {"B00000007B00000001", true, false, false, Action::Pick, "00000007", "", false},
        {"C00000001B00000004", true, false, false, Action::Pick, "00000001", "", false},
        {"B00000001", false, true, false, Action::Refuse, "", "Select an ARN by double clicking on the Authority", false},
        {"APERS00000100", false, true, false, Action::Pick, "PERS00000100", "", false},
        {"APERS00000100B00000002", false, true, false, Action::Pick, "PERS00000100", "", false},
        {"APERS00000100", true, false, false, Action::Refuse, "", "Select a BRN by double clicking on the ISBN", true},
        {"M00000042", false, false, true, Action::Pick, "00000042", "", false},
        {"M00000042", true, true, false, Action::Refuse, "", "Select a member by double clicking on the members' details", true},
        {"TPERS", true, true, true, Action::Nothing, "", "", false},
        {"Ihttps://x.org/B00000002", true, true, true, Action::Nothing, "", "", false},
        {"S2024/0001..B00000001", true, true, true, Action::Refuse, "",
         " Select a BRN by clicking the TitleS2024/0001..B00000001", false},
        {"", true, true, true, Action::Nothing, "", "", false},
    };
    for (const auto& c : cases) {
        const PickOutcome outcome = PickNode(QString::fromLatin1(c.key), c.brn, c.arn, c.mem);
        EXPECT_EQ(outcome.action, c.action) << c.key;
        EXPECT_EQ(outcome.key, QString::fromLatin1(c.picked)) << c.key;
        EXPECT_EQ(outcome.message, QString::fromLatin1(c.message)) << c.key;
        EXPECT_EQ(outcome.clearKey, c.clearKey) << c.key;
    }
}

TEST(ResultPrompts, TellHowManyWereLoaded)
{
    EXPECT_EQ(TooManyPrompt(false, 250, 100),
              QStringLiteral("Too many entries (250).   \r\r100 entries have been loaded so far.  \r\r Loading these items "
                             "will take some time.\r\rWould you like to continue?"));
    // With the first argument true the total is left out of the text, although 250 is still
    // passed.
    EXPECT_EQ(TooManyPrompt(true, 250, 200),
              QStringLiteral("Too many entries.   \r\r200 entries have been loaded so far.  \r\r Loading these items "
                             "will take some time.\r\rWould you like to continue?"));
    EXPECT_EQ(ResultsCaption(3), QStringLiteral("Search Results - 3 references found"));
}

// Records what it was asked to open and starts nothing. Untouched members mean that the method was
// not called.
class FakeOpener final : public LinkOpener {
public:
    // What both methods report back; set to false, it plays a desktop or program that fails.
    bool result = true;
    QUrl url;
    QString program;
    QStringList arguments;
    bool openUrl(const QUrl& u) override
    {
        url = u;
        return result;
    }
    bool startProgram(const QString& p, const QStringList& a) override
    {
        program = p;
        arguments = a;
        return result;
    }
};

TEST(WebLink, OpensOnTheDesktopOrThroughTheSettingsProgram)
{
    dialogs::ScriptedResponder boxes;
    // Four settings that all lead to the desktop: empty, blanks only, and Internet Explorer's path
    // with a trailing blank or in quotes and capitals.
    for (const char* explorer : {"", "  ", "c:\\program files\\internet explorer\\iexplore.exe ",
                                 "\"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE\""}) {
        FakeOpener opener;
        // The link has no scheme, so http is supplied, and the blank in its path doesn't prevent
        // the opening.
        EXPECT_TRUE(OpenWebLink(QString::fromLatin1(explorer), QStringLiteral("www.example.org/a b"), opener)) << explorer;
        EXPECT_EQ(opener.url.scheme(), QStringLiteral("http")) << explorer;
        EXPECT_EQ(opener.url.host(), QStringLiteral("www.example.org")) << explorer;
        EXPECT_TRUE(opener.program.isEmpty());
    }
    FakeOpener opener;
    // A shell would split this link at the ampersand, the semicolon and the blanks.
    const QString link = QStringLiteral("https://example.org/x?a=1&b=2;rm -rf ~");
    // The setting is cut into a program and its own arguments, and the link follows as the last
    // one.
    EXPECT_TRUE(OpenWebLink(QStringLiteral("firefox --new-window"), link, opener));
    EXPECT_EQ(opener.program, QStringLiteral("firefox"));
    EXPECT_EQ(opener.arguments, (QStringList{QStringLiteral("--new-window"), link}));  // one argument, never a shell's
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST(WebLink, AFailureNamesTheSetting)
{
    dialogs::ScriptedResponder boxes;
    FakeOpener failing;
    failing.result = false;
    EXPECT_FALSE(OpenWebLink(QStringLiteral("/usr/bin/nobrowser"), QStringLiteral("https://example.org"), failing));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Cannot load /usr/bin/nobrowser"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Exclamation);
    FakeOpener opener;
    // This opener would report success, so the false comes from the refusal itself. With an empty
    // setting the message ends after "Cannot load ".
    EXPECT_FALSE(OpenWebLink(QString(), QStringLiteral("file:///etc/passwd"), opener));  // the desktop opens web addresses only
    EXPECT_FALSE(opener.url.isValid());
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Cannot load "));
}

TEST(WebLink, TheProgramGetsAWebAddressOrPlainTextNeverAnOption)
{
    dialogs::ScriptedResponder boxes;
    const struct {
        const char* link;
        const char* argument;  // nullptr: refused
    } cases[] = {
        {"-incognito", nullptr},
        {" --remote-debugging-port=9222", nullptr},
        {"-", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"www.example.org/-x", "http://www.example.org/-x"},
        {"HTTP://example.org/a", "HTTP://example.org/a"},
        {"ftp://example.org/f", "ftp://example.org/f"},
        {"www.example.org; touch pwned.txt", "www.example.org; touch pwned.txt"},
        {"mailto:someone@example.org", nullptr},
    };
    for (const auto& c : cases) {
        FakeOpener opener;
        // Success is expected exactly where the row has an argument. After a refusal the program
        // must not have been started at all.
        EXPECT_EQ(OpenWebLink(QStringLiteral("firefox"), QString::fromLatin1(c.link), opener), c.argument != nullptr) << c.link;
        if (c.argument)
            EXPECT_EQ(opener.arguments, QStringList{QString::fromLatin1(c.argument)}) << c.link;
        else
            EXPECT_TRUE(opener.program.isEmpty()) << c.link;
    }
}

} // namespace
