/*
 * Drives the four Qt dialogs through their widgets: tests find fields by object name, type or
 * click, then read the outcome from the shared values of g() and from the database. The fixture
 * seeds the counters, the clock and one record before each test, so the proposed numbers are known
 * in advance. Most tests call show() and send events directly; the last one runs a dialog through
 * WidgetRecordDialogs, which blocks until it is answered.
 */
#include "record_dialog_test.h"

#include "stackhold/fastcat/windows/catalog_copy_brn.h"
#include "stackhold/fastcat/windows/catalog_new_brn.h"
#include "stackhold/fastcat/windows/new_accession_dialog.h"
#include "stackhold/fastcat/windows/new_arn.h"
#include "stackhold/fastcat/windows/widget_record_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace folivar;
using namespace folivar::fastcat;

namespace {

class RecordDialogWindows : public test::RecordDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the counters, clock and row below are laid over it
        // and not the other way round.
        RecordDialogTest::SetUp();
        setCounter("nextbrn", 123);
        setCounter("NextARN", 500);
        // The year matters: the accession number proposed later is its last two digits and the
        // counter, so 2003 and 123 give 03/00123.
        fixedClock.set(QDateTime(QDate(2003, 6, 1), QTime(10, 0)));
        setCounter("NextAccNo", 123);
        // The only PUBS row, used as copy source and as owner of the new accession. The close test
        // counts on there being exactly one.
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000007', '01', 'Birds')"));
        g().gCurrentARNType = QStringLiteral("SUBJ");
    }
    // Looks a widget up by type and object name. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value, so a wrong name is reported but null is still
    // handed back.
    template <typename T>
    static T* child(QWidget& dialog, const char* name)
    {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Command1(0) is the accepting button in each dialog tested here, and Command1(1) the
    // cancelling one.
    static void clickOk(QWidget& dialog) { QTest::mouseClick(child<QPushButton>(dialog, "Command1(0)"), Qt::LeftButton); }
};

TEST_P(RecordDialogWindows, EveryDialogHasNoCloseBoxAndTakesAnyCloseButOkAsCancel)
{
    const auto closeByEsc = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    const auto closeByCancel = [](QDialog& d) { QTest::mouseClick(child<QPushButton>(d, "Command1(1)"), Qt::LeftButton); };
    const auto closeByWindow = [](QDialog& d) { d.close(); };
    const std::function<void(QDialog&)> closes[] = {closeByEsc, closeByCancel, closeByWindow};
    for (const auto& close : closes) {
        // Filled again for each way of closing, so that the empty values checked after the inner
        // loop can only come from the dialogs of this round.
        g().gCurrentBRN = g().gCreatedARN = g().gCreatedAccNo = QStringLiteral("before");
        std::unique_ptr<QDialog> dialogs[] = {std::make_unique<CatalogNewBRN>(db),
                                              std::make_unique<CatalogCopyBRN>(db, QStringLiteral("00000007"), QStringLiteral("00000200")),
                                              std::make_unique<NewARN>(db), std::make_unique<NewAccession>(db)};
        for (auto& dialog : dialogs) {
            // With CustomizeWindowHint Qt drops its default title bar hints, so the missing close
            // button hint really takes effect.
            EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::CustomizeWindowHint)) << dialog->objectName().toStdString();
            EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << dialog->objectName().toStdString();
            EXPECT_TRUE(dialog->isModal());
            // show() returns at once where exec() would wait for an answer, so the test can send
            // the closing event itself.
            dialog->show();
            close(*dialog);
            EXPECT_EQ(dialog->result(), QDialog::Rejected) << dialog->objectName().toStdString();
            EXPECT_FALSE(dialog->isVisible());
        }
        EXPECT_EQ(g().gCurrentBRN, QString());
        EXPECT_EQ(g().gCreatedARN, QString());
        EXPECT_EQ(g().gCreatedAccNo, QString());
    }
    // Still just the row from the set-up: twelve cancelled dialogs added no record and no copy.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STOCK")), 0);
}

TEST_P(RecordDialogWindows, EveryDialogShowsItsTextsWhole)
{
    std::unique_ptr<QDialog> dialogs[] = {std::make_unique<CatalogNewBRN>(db),
                                          std::make_unique<CatalogCopyBRN>(db, QStringLiteral("00000007"), QStringLiteral("00000200")),
                                          std::make_unique<NewARN>(db), std::make_unique<NewAccession>(db)};
    for (auto& dialog : dialogs) {
        // Label sizes are read only after showing, when the layout has been applied.
        dialog->show();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // The height of a wrapped label depends on the width it was given, so its size hint is
            // no measure. An unwrapped label must also fit in width, checked below.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_GE(label->height(), needed) << label->text().toStdString();
            if (!label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        dialog->close();
    }
}

TEST_P(RecordDialogWindows, NewRecordWantsATypeAndPadsTheNumberItCreates)
{
    CatalogNewBRN dialog(db);
    // The constructor already opens the form and takes a number; opened() tells whether that
    // worked.
    ASSERT_TRUE(dialog.opened());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Bibliographic Reference Number"));
    auto* number = child<QLineEdit>(dialog, "Text1(0)");
    auto* types = child<QComboBox>(dialog, "Combo1");
    auto* ok = child<QPushButton>(dialog, "Command1(0)");
    EXPECT_EQ(number->text(), QStringLiteral("00000123"));
    EXPECT_EQ(number->maxLength(), 8);
    EXPECT_EQ(types->currentText(), QStringLiteral("01:Books"));
    EXPECT_TRUE(ok->isEnabled());
    // Index -1 means no type is chosen, and OK must then be disabled.
    types->setCurrentIndex(-1);
    EXPECT_FALSE(ok->isEnabled());
    // The items carry the bare type code as data. An unknown code would give -1 and leave OK
    // disabled.
    types->setCurrentIndex(types->findData(QStringLiteral("05")));
    EXPECT_TRUE(ok->isEnabled());
    // Differs from the proposed 00000123, which shows that the typed number is the one used. It is
    // padded in the field as well as in the stored record.
    number->setText(QStringLiteral("42"));
    clickOk(dialog);
    EXPECT_EQ(number->text(), QStringLiteral("00000042"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(g().gCurrentBRN, QStringLiteral("00000042"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT PubType FROM PUBS WHERE BRN = '00000042'")).toString(), QStringLiteral("05"));
}

TEST_P(RecordDialogWindows, NewRecordThatCannotOpenIsNotShown)
{
    db::execute(db, QStringLiteral("DELETE FROM TYPEPUBS"));
    WidgetRecordDialogs dialogs;
    dialogs.catalogNewBRN();  // would wait for the user if it were shown
    EXPECT_EQ(responder.messageTexts().size(), 1);
    // The number is taken before the missing types are noticed, so the counter has moved from 123
    // to 124 although no dialog appeared.
    EXPECT_EQ(counter("nextbrn"), 124);
}

TEST_P(RecordDialogWindows, CopyPadsTheSourceWhenLeftAndCopies)
{
    CatalogCopyBRN dialog(db, QStringLiteral("00000001"), QStringLiteral("00000200"));
    dialog.show();
    // Qt delivers focus changes only within the active window, and the padding tested below hangs
    // on one.
    QApplication::setActiveWindow(&dialog);
    auto* source = child<QLineEdit>(dialog, "Text1(0)");
    auto* target = child<QLineEdit>(dialog, "Text1(1)");
    EXPECT_EQ(target->text(), QStringLiteral("00000200"));
    source->setFocus();
    source->setText(QStringLiteral("7"));
    // Moving the focus away from the source field is what turns 7 into 00000007, before OK is
    // clicked.
    target->setFocus();
    EXPECT_EQ(source->text(), QStringLiteral("00000007"));
    clickOk(dialog);
    EXPECT_EQ(g().gCurrentBRN, QStringLiteral("00000200"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00000200'")).toString(), QStringLiteral("Birds"));
}

TEST_P(RecordDialogWindows, NewAuthorityShowsTheTypeAndTakesTheCallersHeading)
{
    NewARN dialog(db);
    // The apostrophe would break an SQL statement put together from plain text; the heading must
    // be stored unchanged.
    dialog.setHeading(QStringLiteral("O'Brien, Pat"));
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1(0)")->text(), QStringLiteral("00000500"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Text2")->text(), QStringLiteral("SUBJ"));
    // isVisible() is false for any child of a hidden dialog, so this says something only because
    // show() came first.
    EXPECT_FALSE(child<QLineEdit>(dialog, "Text1(1)")->isVisible());
    EXPECT_FALSE(child<QLabel>(dialog, "Label1(1)")->isVisible());
    EXPECT_TRUE(child<QPushButton>(dialog, "Command1(0)")->isDefault());
    clickOk(dialog);
    EXPECT_EQ(g().gCreatedARN, QStringLiteral("00000500"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARNType = 'SUBJ' AND ARN = '00000500'")).toString(),
              QStringLiteral("O'Brien, Pat"));
}

TEST_P(RecordDialogWindows, NewAccessionProposesAndTakesTheBarcode)
{
    // Set before the dialog is made, since the new copy is stored under the current BRN.
    g().gCurrentBRN = QStringLiteral("00000007");
    NewAccession dialog(db);
    dialog.show();
    EXPECT_EQ(child<QLabel>(dialog, "Label1(0)")->text(), QStringLiteral("1. Enter the new Accession Number"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1(0)")->text(), QStringLiteral("03/00123"));
    QTest::keyClicks(child<QLineEdit>(dialog, "Text1(1)"), QStringLiteral("B0001"));
    clickOk(dialog);
    EXPECT_EQ(g().gCreatedAccNo, QStringLiteral("03/00123"));
    EXPECT_EQ(lines(QStringLiteral("SELECT AccNo, BRN, BarCode, Status FROM STOCK")), QStringList{QStringLiteral("03/00123|00000007|B0001|0")});
    // The proposal was accepted unchanged, so the counter moves on by one.
    EXPECT_EQ(counter("NextAccNo"), 124);
}

TEST_P(RecordDialogWindows, TheProgramsDialogsAreModalAndAnswerThroughTheProgramValues)
{
    WidgetRecordDialogs dialogs;
    // newARN() blocks until the dialog closes, so the answer is queued beforehand and runs inside
    // the event loop of the dialog. Return works because OK is the default button.
    QTimer::singleShot(0, [] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), QStringLiteral("NewARN"));
        QTest::keyClick(shown, Qt::Key_Return);
    });
    dialogs.newARN(QStringLiteral("Rivers"));
    EXPECT_EQ(g().gCreatedARN, QStringLiteral("00000500"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARN = '00000500'")).toString(), QStringLiteral("Rivers"));
}

} // namespace

// Parameterised tests run only once instantiated; this does so for the whole fixture.
FOLIVAR_BOTH_ENGINES(RecordDialogWindows);
