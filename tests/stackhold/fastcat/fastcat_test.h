/*
 * Runs the fast-cataloguing logic without a window. A test writes to the screen struct, calls the
 * session, then reads the screen, the tables and the recorders back. The members are built in
 * order, so the scripted windows come before the engine and both the engine and the dialogs before
 * the session that refers to them. The add helpers insert plain rows and build no search index, so
 * a test that needs one has to save the record first.
 */
#pragma once

#include "record_dialog_test.h"
#include "scripted_record_dialogs.h"
#include "search/scripted_search_windows.h"

#include "search/engine/engine.h"
#include "shared/status_label.h"
#include "stackhold/fastcat/fastcat_session.h"

namespace folivar::test {

// The status label's texts and colours, in the order they were written.
class StatusRecorder final : public StatusDisplay {
public:
    QStringList texts;
    QList<int> colours;
    void showStatus(const QString& text, int colour) override
    {
        texts << text;
        colours << colour;
    }
    // Before anything is written the index is -1, for which value() gives an empty text, and a
    // colour of 0 below, instead of asserting.
    QString statusText() const override { return texts.value(texts.size() - 1); }
    int statusColour() const override { return colours.value(colours.size() - 1); }
};

// A fresh library with the fast-cataloguing logic over scripted search
// windows, scripted record dialogs and a recording stock hand-off.
class FastCatTest : public RecordDialogTest {
protected:
    ScriptedSearchWindows windows;
    cSearchEngine engine{windows};
    ScriptedRecordDialogs dialogs;
    QStringList stockOpenedFor;
    StatusRecorder status;
    // The hand-off notes the current record number at the moment of the call, so a later change to
    // the global does not alter what was recorded.
    fastcat::FastCatSession session{engine, dialogs, [this] { stockOpenedFor << g().gCurrentBRN; }};
    fastcat::FastCatScreen& screen = session.screen();

    void SetUp() override
    {
        RecordDialogTest::SetUp();
        // Set before the session opens, so that a text written while opening is recorded too.
        setStatusDisplay(&status);
        g().gSearchBRNFirst = true;
        session.open();
    }
    void TearDown() override
    {
        // The recorder dies with the fixture, so the global pointer to it is cleared first.
        setStatusDisplay(nullptr);
        RecordDialogTest::TearDown();
    }

    void addRecord(const QString& brn, const QString& title = {})
    {
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES (?, '01', ?)"), {brn, title});
        // Without a title the record has a PUBS row but no CAT row at all.
        if (!title.isEmpty())
            addCat(brn, QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), title);
    }
    void addCat(const QString& brn, const QString& tag, const QString& item, const QString& seg, const QString& value,
                const QVariant& key = {})
    {
        // A key left out is an invalid QVariant; it is turned into a null string so that KeyValue
        // is stored as Null.
        db::execute(db,
                    QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES (?, ?, ?, ?, '0', ?, ?)"),
                    {brn, tag, item, seg, value, key.isValid() ? key : QVariant(QMetaType::fromType<QString>())});
    }
    void addCopy(const QString& accNo, const QString& brn, const QString& barcode = {})
    {
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status) VALUES (?, ?, ?, '0')"),
                    {accNo, brn, barcode});
    }
    void addAuthority(const QString& type, const QString& arn, const QList<std::pair<QString, QString>>& subfields)
    {
        QStringList heading;
        for (const auto& [item, value] : subfields) {
            db::execute(db,
                        QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                       "VALUES (?, ?, ?, '0', ?)"),
                        {type, arn, item, value});
            // The heading joins the subfields in the order given: a Smith and b John make "Smith,
            // John".
            heading << value;
        }
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, ?)"),
                    {type, arn, heading.join(QStringLiteral(", "))});
    }
    // Types the number into the key box and presses Enter.
    void enter(const QString& typed)
    {
        screen.key = typed;
        session.enter();
    }
};

} // namespace folivar::test
