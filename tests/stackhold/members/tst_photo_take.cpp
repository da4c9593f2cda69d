/*
 * Drives the photo station window through its buttons and boxes, then checks the PHOTOS table, the
 * printed PDF and the message boxes shown. The fixture puts a test camera, a scripted search
 * window and a scripted responder in place before the window opens, and withdraws the camera and
 * the search once it has closed. Tests queue their answers first, click next and read the rows
 * last. Files with relative names land in a temporary folder, which is the current one while a
 * test runs.
 */
#include "platform/camera/frame_source.h"
#include "platform/camera/test_card_device.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/fresh_schema.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"
#include "stackhold/members/photo_book.h"
#include "stackhold/members/photo_take.h"
#include "stackhold/members/register_member_windows.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "support/refuse_statements.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// The member search's result window as the user leaves it: a picked member
// number, New Search, or Cancel.
class ScriptedMemberResults final : public SearchEngine {
public:
    enum class Leave { Pick, NewSearch, Cancel };
    struct Step {
        Leave leave;
        QString memberNo;
    };
    std::deque<Step> steps;

    // Plays the next scripted step and returns at once, whatever records it is given. With no
    // steps left it acts as Cancel, so a search that asks once too often still ends. Pick leaves
    // the number in seKey with seNewSearch false, NewSearch an empty key with true, and Cancel an
    // empty key with false.
    bool seDisplay(const std::vector<QSqlRecord>&) override
    {
        const Step step = steps.empty() ? Step{Leave::Cancel, {}} : steps.front();
        if (!steps.empty())
            steps.pop_front();
        seKey = step.leave == Leave::Pick ? step.memberNo : QString();
        seNewSearch = step.leave == Leave::NewSearch;
        return true;
    }
};

// Returns standard output only. A program that cannot be started gives an empty string, so the
// checks on its text fail instead of the helper.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from the "Pages:" line that pdfinfo prints. A missing file or tool gives -1,
// which no test expects, so it cannot pass for a short document.
int pdfPages(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// QImage equality also compares the pixel format, and a picture decoded from stored bytes may have
// another format than the camera's frame. Both sides go through here before they are compared.
QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

class PhotoStation : public ::testing::TestWithParam<db::Engine> {
protected:
    // Must stay above db, which refers into it: members are built in the order they are declared
    // and destroyed in reverse.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    QTemporaryDir work;
    // Taken while the fixture is built, before SetUp moves to the temporary folder, so TearDown
    // can go back.
    const QString previousFolder = QDir::currentPath();
    db::Database photos;
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    ScriptedMemberResults search;
    camera::TestCardDevice camera;
    std::unique_ptr<members::PhotoTake> window;

    void SetUp() override
    {
        // The window writes picture4.bmp and IDCards.pdf under relative names, so the current
        // folder decides where the tests find them.
        QDir::setCurrent(work.path());
        photos = db::Database::createFile(work.filePath(QStringLiteral("Photos.db")));
        createPhotosDatabase(photos);
        g().gDB = db;
        g().gPhotosDB = photos;
        g().gPhotosAvailable = true;
        g().settings = std::make_shared<SettingsStore>(work.filePath(QStringLiteral("settings.ini")));
        // One of the texts that the printing test later looks for on the cards.
        g().settings->setValue(QStringLiteral("Stackhold"), QStringLiteral("CardFooter"),
                               QStringLiteral("Valid while your membership lasts"));
        setSearchEngine(&search);
        camera::setMciDevice(&camera);
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET CompanyName = ?, Address1 = ?, Tel = ?"),
                    {QStringLiteral("Riverside Library"), QStringLiteral("1 Quay Street"), QStringLiteral("555 0100")});
        // Runs after the UPDATE, so the library's name and telephone number are already in the row
        // when it is read; the cards are expected to carry them.
        ReadGlobalRow();
        addMember(QStringLiteral("00000001"), QStringLiteral("Mokoena"), QStringLiteral("Lerato"), QStringLiteral("B-100"));
        addMember(QStringLiteral("00000002"), QStringLiteral("Smith"), QStringLiteral("Anna"), QStringLiteral("B-200"));
    }
    // The window goes first, while the camera and the search engine it may use are still set. The
    // folder is left before QTemporaryDir removes it, since some platforms refuse to delete the
    // current one.
    void TearDown() override
    {
        window.reset();
        camera::setMciDevice(nullptr);
        setSearchEngine(nullptr);
        QDir::setCurrent(previousFolder);
    }

    void addMember(const QString& memberNo, const QString& surname, const QString& firstNames, const QString& barCode)
    {
        db::execute(db,
                    QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, FirstNames, BarCode, MemberType, Category) "
                                   "VALUES (?, ?, ?, ?, 'A', 'Town')"),
                    {memberNo, surname, firstNames, barCode});
    }
    void open()
    {
        window = std::make_unique<members::PhotoTake>();
        window->show();
    }
    template <class T> T* find(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QLineEdit* memberBox() { return find<QLineEdit>("Text1(0)"); }
    bool panelShown() { return find<QWidget>("Picture4")->isVisible(); }
    bool canCapture() { return button("SSCommand1(0)")->isEnabled() && button("SSCommand1(1)")->isEnabled(); }
    // setText alone does not count as typing, so the look-up comes from the Return key that
    // follows. The old text is replaced whole.
    void enter(const QString& text)
    {
        memberBox()->setFocus();
        memberBox()->setText(text);
        QTest::keyClick(memberBox(), Qt::Key_Return);
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Callers use the columns by position: 0 MemberNo, 1 Picture, 2 NewPicture, 3 Printed. The
    // order by MemberNo makes row 0 predictable when there are several.
    std::vector<QSqlRecord> photoRows()
    {
        return db::rows(photos, QStringLiteral("SELECT MemberNo, Picture, NewPicture, Printed FROM PHOTOS ORDER BY MemberNo"));
    }
    // Stores a picture of one plain colour as a card still to be printed. No check is made that
    // the member exists, which lets tests leave rows for members who are gone. The colour also
    // tells this picture from a camera frame later on.
    void waiting(const QString& memberNo)
    {
        QImage picture(388, 576, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        members::storePhotograph(photos, memberNo, picture);
    }
};

TEST_P(PhotoStation, AMemberFoundByBarCodeGetsThePhotographUnderTheMemberNumber)
{
    open();
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_FALSE(canCapture());

    enter(QStringLiteral("B-100"));
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(find<QLineEdit>("Text1(11)")->text(), QStringLiteral("Mokoena"));
    EXPECT_EQ(find<QLineEdit>("Text1(1)")->text(), QStringLiteral("Lerato"));
    EXPECT_TRUE(canCapture());
    // The first look-up adds an empty row and leaves the display empty.
    std::vector<QSqlRecord> rows = photoRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("00000001"));
    EXPECT_TRUE(rows[0].value(1).isNull());
    EXPECT_FALSE(rows[0].value(2).toBool());
    EXPECT_FALSE(rows[0].value(3).toBool());
    EXPECT_TRUE(find<QLabel>("OLE1")->pixmap().isNull());

    // Frozen: the next frame does not reach the capture.
    const QImage frozen = rgb(camera::still(camera));
    // The still above was taken before this click, so it is the frame that the freeze holds. The
    // device then moves on a frame, and the capture must match the held one, not the newer one.
    click("SSCommand1(0)");
    EXPECT_EQ(button("SSCommand1(0)")->text(), QStringLiteral("Un&Freeze"));
    camera.showNextFrame();
    click("SSCommand1(1)");
    rows = photoRows();
    ASSERT_EQ(rows.size(), 1u);
    const QImage first = rgb(QImage::fromData(rows[0].value(1).toByteArray()));
    EXPECT_EQ(first.size(), QSize(388, 576));
    // The capture also leaves its picture as a file in the current folder, and both copies must
    // agree pixel for pixel.
    EXPECT_EQ(first, rgb(QImage(QStringLiteral("picture4.bmp"))));
    EXPECT_EQ(first, frozen);
    EXPECT_TRUE(rows[0].value(2).toBool());
    EXPECT_FALSE(rows[0].value(3).toBool());
    EXPECT_TRUE(find<QCheckBox>("SSCheck1(0)")->isChecked());
    EXPECT_FALSE(find<QLabel>("OLE1")->pixmap().isNull());

    // Freeze twice runs live again; the second capture replaces the first.
    click("SSCommand1(0)");
    EXPECT_EQ(button("SSCommand1(0)")->text(), QStringLiteral("&Freeze"));
    EXPECT_FALSE(camera.isFrozen());
    camera.showNextFrame();
    click("SSCommand1(1)");
    rows = photoRows();
    ASSERT_EQ(rows.size(), 1u);
    const QImage second = rgb(QImage::fromData(rows[0].value(1).toByteArray()));
    EXPECT_NE(second, first);
    // No frame is shown between the capture and this still, so the live camera still holds the
    // picture that was stored.
    EXPECT_EQ(second, rgb(camera::still(camera)));
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(PhotoStation, TypingOrAnUnknownNumberTakesTheCaptureAway)
{
    open();
    // Put straight into a statement, the quotes in this text would make the condition true for the
    // whole table. Bound as a value it matches nobody, and no PHOTOS row may be added.
    enter(QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("A match was not found"));
    EXPECT_FALSE(canCapture());
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(photoRows().empty());

    enter(QStringLiteral("00000002"));
    ASSERT_TRUE(canCapture());
    // A real key press, unlike setText, counts as an edit by the user. It adds a 3 at the end, and
    // the member found before no longer fits the text, so the capture goes even before a new
    // look-up.
    QTest::keyClick(memberBox(), Qt::Key_3);
    EXPECT_FALSE(canCapture());
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(memberBox()->text(), QStringLiteral("000000023"));
    // Back to 00000002, but the capture returns only with the look-up that Return starts.
    QTest::keyClick(memberBox(), Qt::Key_Backspace);
    QTest::keyClick(memberBox(), Qt::Key_Return);
    EXPECT_TRUE(canCapture());
    // Editing the surname box has the same effect as editing the number.
    QTest::keyClick(find<QLineEdit>("Text1(11)"), Qt::Key_A);
    EXPECT_FALSE(canCapture());
}

TEST_P(PhotoStation, ARefusedCaptureLeavesThePreviousPhotograph)
{
    open();
    enter(QStringLiteral("00000001"));
    click("SSCommand1(1)");
    const QByteArray first = photoRows()[0].value(1).toByteArray();
    // Set only after the first photograph is stored, so that the second capture is the one that
    // fails. The old picture and its NewPicture mark must both survive: a replacement that removes
    // the old row first has to be undone as a whole.
    test::refuseStatements(photos, test::Statement::Insert, QStringLiteral("PHOTOS"));
    camera.showNextFrame();
    click("SSCommand1(1)");
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")))
        << boxes.lastMessage().text.toStdString();
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    const std::vector<QSqlRecord> rows = photoRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(1).toByteArray(), first);
    EXPECT_TRUE(rows[0].value(2).toBool());
}

TEST_P(PhotoStation, FindAsksAgainAfterNewSearchAndEndsOnCancelOrAnEmptyAnswer)
{
    open();
    // An empty answer ends the search after one question, without reaching the result window.
    boxes.type(QString());
    click("SSCommand4");
    EXPECT_EQ(boxes.asked().size(), 1);
    EXPECT_FALSE(panelShown());

    // Two texts are needed, since NewSearch brings the question up again. With the one asked above
    // this makes three, and the second result window picks the member.
    boxes.type(QStringLiteral("Mok"));
    boxes.type(QStringLiteral("Mok"));
    search.steps = {{ScriptedMemberResults::Leave::NewSearch, {}}, {ScriptedMemberResults::Leave::Pick, QStringLiteral("00000001")}};
    click("SSCommand4");
    EXPECT_EQ(boxes.asked().size(), 3);
    EXPECT_EQ(boxes.asked().last().input.prompt, QStringLiteral("Enter the Surname or First Names you are looking for"));
    EXPECT_EQ(memberBox()->text(), QStringLiteral("00000001"));
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(canCapture());

    boxes.type(QStringLiteral("Smi"));
    search.steps = {{ScriptedMemberResults::Leave::Cancel, {}}};
    click("SSCommand4");
    EXPECT_EQ(boxes.asked().size(), 4);
    // Cancel leaves the number found earlier in its box.
    EXPECT_EQ(memberBox()->text(), QStringLiteral("00000001"));
}

TEST_P(PhotoStation, FiveWaitingCardsPrintOnTwoPagesAndYesMarksTheWholeRun)
{
    addMember(QStringLiteral("00000003"), QStringLiteral("Ndlovu"), QStringLiteral("Sipho"), QStringLiteral("B-300"));
    addMember(QStringLiteral("00000004"), QStringLiteral("Okafor"), QStringLiteral("Ada"), QStringLiteral("B-400"));
    addMember(QStringLiteral("00000005"), QStringLiteral("Lind"), QStringLiteral("Eva"), QStringLiteral("B-500"));
    // Six rows wait, but 00000099 has no MEMBERS row, so five cards print. At four to a page that
    // makes two pages.
    for (const char* no : {"00000001", "00000002", "00000003", "00000004", "00000005", "00000099"})
        waiting(QString::fromLatin1(no));  // 00000099 has left the library
    open();
    enter(QStringLiteral("00000002"));

    boxes.answer(dialogs::Answer::No);
    click("SSCommand1(2)");
    // The name panel followed the run to its last card; a capture still
    // belongs to the member looked up.
    EXPECT_EQ(find<QLineEdit>("Text1(11)")->text(), QStringLiteral("Lind"));
    click("SSCommand1(1)");
    // The capture after the run must replace the plain colour of 00000002, the member looked up,
    // and leave 00000005 alone, although the panel shows that member's name.
    EXPECT_NE(members::photoRow(photos, QStringLiteral("00000002"))->picture.pixelColor(0, 0), QColor(Qt::darkCyan));
    EXPECT_EQ(members::photoRow(photos, QStringLiteral("00000005"))->picture.pixelColor(0, 0), QColor(Qt::darkCyan));
    const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("IDCards.pdf"));
    EXPECT_EQ(pdfPages(pdf), 2);
    ASSERT_GE(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("Did the 5 cards print correctly"));
    EXPECT_EQ(boxes.messages()[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs::defaultAnswer(boxes.messages()[0]), dialogs::Answer::No);  // Enter marks nothing
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Cards have not been marked as completed"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Exclamation);
    // No leaves the whole run waiting, the row without a member included, and the new capture of
    // 00000002 replaces its row instead of adding one.
    EXPECT_EQ(members::waitingCards(photos).size(), 6);

    // The dash makes pdftotext write to standard output, which is what run returns.
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* expected : {"Riverside Library", "Lerato Mokoena", "00000001", "Eva Lind", "If found please return to:",
                                 "Telephone: 555 0100", "Valid while your membership lasts"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;

    boxes.answer(dialogs::Answer::Yes);
    click("SSCommand1(2)");
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Cards have been marked as completed"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Information);
    // Yes marks the row of 00000099 as well, though no card was printed for it; otherwise it would
    // come back in each later run.
    for (const QSqlRecord& row : photoRows()) {
        EXPECT_FALSE(row.value(2).toBool()) << row.value(0).toString().toStdString();
        EXPECT_TRUE(row.value(3).toBool()) << row.value(0).toString().toStdString();
    }
    click("SSCommand1(2)");
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No cards to be printed"));

    // Exactly four fill one page.
    for (const char* no : {"00000001", "00000002", "00000003", "00000004"})
        waiting(QString::fromLatin1(no));
    // The earlier two-page file is removed first, so the count can only come from the new run.
    QFile::remove(pdf);
    boxes.answer(dialogs::Answer::Yes);
    click("SSCommand1(2)");
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(members::waitingCards(photos).isEmpty());
}

TEST_P(PhotoStation, TheMemberBoxFitsANumberAndTheLivePictureStepsAsideForPrintsBoxes)
{
    // Answers every box with Yes and notes whether the live picture was shown then.
    class Watching final : public dialogs::Responder {
    public:
        // Keeps the responder that was set and puts it back on destruction, so an object of this
        // class must end before the fixture's own responder does.
        explicit Watching(QWidget* preview) : preview_(preview), previous_(dialogs::responder())
        {
            dialogs::setResponder(this);
        }
        ~Watching() override { dialogs::setResponder(previous_); }
        dialogs::Answer message(const dialogs::Message& box) override
        {
            // Visibility is noted while the box is being answered; after the click the picture is
            // back and the difference would be lost.
            shownAt.append(box.text + (preview_->isVisible() ? QStringLiteral(": shown") : QStringLiteral(": hidden")));
            return box.buttons == dialogs::Buttons::YesNo ? dialogs::Answer::Yes : dialogs::Answer::Ok;
        }
        std::optional<QString> input(const dialogs::Input&) override { return std::nullopt; }
        QString file(const dialogs::FileChoice&) override { return {}; }
        QStringList shownAt;

    private:
        QWidget* preview_;
        dialogs::Responder* previous_;
    };

    waiting(QStringLiteral("00000001"));
    open();
    window->resize(1280, 800);
    // Lets the layout settle at the new size before widths and positions are measured.
    QApplication::processEvents();
    const QFontMetrics metrics = memberBox()->fontMetrics();
    EXPECT_GE(memberBox()->width(), metrics.horizontalAdvance(QStringLiteral("000000000000")));
    EXPECT_LT(memberBox()->width(), window->width() / 4);

    auto* preview = find<QWidget>("Picture2");
    // Kept to show that hiding the picture during the run does not shift it once it is shown
    // again.
    const QPoint where = preview->pos();
    ASSERT_TRUE(preview->isVisible());
    {
        Watching watching(preview);
        click("SSCommand1(2)");
        EXPECT_EQ(watching.shownAt, (QStringList{QStringLiteral("Did the 1 card print correctly: hidden"),
                                                 QStringLiteral("Cards have been marked as completed: hidden")}));
    }
    EXPECT_TRUE(preview->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(preview->pos(), where);
}

TEST_P(PhotoStation, RowsOfMembersWhoHaveAllLeftCountNoCardsAndYesClearsThem)
{
    waiting(QStringLiteral("00000098"));
    waiting(QStringLiteral("00000099"));
    open();
    boxes.answer(dialogs::Answer::Yes);
    click("SSCommand1(2)");
    // Neither row has a member, so the count is 0 and no PDF is written. The question is still
    // asked, and Yes takes the rows off the waiting list.
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("Did the 0 cards print correctly"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("IDCards.pdf")));
    EXPECT_TRUE(members::waitingCards(photos).isEmpty());
}

TEST_P(PhotoStation, WithoutACameraTheWindowSaysSoAndStillFindsAndPrints)
{
    // Has to come before open, because the window tries the camera as it opens and reports the
    // failure then.
    camera::setMciDevice(nullptr);
    open();
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[0].title, QStringLiteral("MCI Error"));
    EXPECT_TRUE(boxes.messages()[0].text.startsWith(QStringLiteral("open overlay alias vb style popup parent  ")));
    EXPECT_TRUE(boxes.messages()[0].text.endsWith(QStringLiteral("\nNo video device is available.")));
    EXPECT_EQ(boxes.messages()[1].text, QStringLiteral("Video system not functioning"));

    enter(QStringLiteral("B-200"));
    EXPECT_TRUE(panelShown());
    // A member found is not enough for a capture: without a device both buttons stay disabled,
    // while printing still works from stored pictures.
    EXPECT_FALSE(button("SSCommand1(0)")->isEnabled());
    EXPECT_FALSE(button("SSCommand1(1)")->isEnabled());

    waiting(QStringLiteral("00000002"));
    boxes.answer(dialogs::Answer::Yes);
    click("SSCommand1(2)");
    EXPECT_EQ(pdfPages(QStringLiteral("IDCards.pdf")), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Cards have been marked as completed"));
}

TEST_P(PhotoStation, TheMenuOpensThePhotoStation)
{
    // Registered before openWindow looks the window up by name, and cleared at the end so that
    // later tests start with an empty registry.
    members::registerMemberWindows();
    shell::MDIParent main;
    main.show();
    QWidget* station = main.openWindow(QStringLiteral("PhotoTake"));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->windowTitle(), QStringLiteral("Photo Take"));
    EXPECT_TRUE(boxes.messages().isEmpty());
    shell::clearRegistry();
}

} // namespace

FOLIVAR_BOTH_ENGINES(PhotoStation);
