/*
 * Lets tests drive a record editor without windows and look at what it did in the view, in the
 * dialogs and in the database. EditorTest builds a fresh library and points the program's global
 * values, clock and status display at its own members in SetUp, then detaches the last two in
 * TearDown. open() or openOn() then creates an Editor, whose core works on that library and shares
 * the fixture's search engine and scripted dialogs. Tests fill tables with the add methods before
 * opening a record, and read results back as joined text lines.
 */
#pragma once

#include "recording_editor_view.h"
#include "scripted_record_dialogs.h"
#include "scripted_search_windows.h"

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "search/engine/engine.h"
#include "shared/program_values.h"
#include "stackhold/editors/editor_core.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

#include <memory>

namespace folivar::test {

// One editor window as the tests drive it: the core over a recording view,
// with the stock windows it opened.
struct Editor {
    // The callback keeps a pointer to this object, so an Editor must stay where it was built;
    // open() therefore hands it out by unique_ptr. The record number is read when the stock window
    // opens, giving "00000003" or "00000003 with Distribute".
    Editor(const editors::EditorKind& kind, const db::Database& db, cSearchEngine& engine, ScriptedRecordDialogs& dialogs)
        : core(kind, db, view, engine, dialogs, [this](bool distribute) {
              stockOpened << g().gCurrentBRN + (distribute ? QStringLiteral(" with Distribute") : QString());
          })
    {
    }
    RecordingEditorView view;
    QStringList stockOpened;
    // Declared last because members are built in this order: the view it is given and the list its
    // callback writes to must exist first.
    editors::EditorCore core;

    // Types a number into the number box and presses Enter.
    void enter(const QString& typed)
    {
        core.setNumber(typed);
        core.enterNumber();
    }
};

// A fresh library as the program's database, the clock at 5 March 2004
// 14:07:33, the user "Administrator", boxes, search windows, record dialogs
// and the busy label scripted or recorded.
class EditorTest : public ::testing::TestWithParam<db::Engine> {
protected:
    // Comes before db, which refers into it, and before the objects that work on the database, so
    // it is also destroyed after them.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    FixedClock fixedClock{QDateTime(QDate(2004, 3, 5), QTime(14, 7, 33))};
    RecordingStatus status;
    ScriptedSearchWindows windows;
    cSearchEngine engine{windows};
    ScriptedRecordDialogs dialogs;

    void SetUp() override
    {
        g().gDB = db;
        g().gODBC = GetParam() == db::Engine::PostgreSQL;
        g().gUserName = QStringLiteral("Administrator");
        g().gSearchBRNFirst = true;
        g().gLocation = QString();
        // The globals point to members of this fixture, so TearDown has to reset them before the
        // members are gone.
        setClock(&fixedClock);
        setStatusDisplay(&status);
        engine.seNewSearch = true;
    }
    void TearDown() override
    {
        setStatusDisplay(nullptr);
        setClock(nullptr);
    }

    bool server() const { return GetParam() == db::Engine::PostgreSQL; }

    // The editor refers to the fixture's database, engine and dialogs, so it must not outlive the
    // test. Two editors opened in one test share all three.
    std::unique_ptr<Editor> open(const editors::EditorKind& kind)
    {
        return std::make_unique<Editor>(kind, db, engine, dialogs);
    }

    // Opens the record and makes the row of the tag, subfield and occurrence current.
    std::unique_ptr<Editor> openOn(const editors::EditorKind& kind, const QString& brn, const char* tag, const char* item,
                                   const char* seg)
    {
        auto editor = open(kind);
        editor->enter(brn);
        const int row = editor->core.grid().findFirst({{QStringLiteral("MARC"), QString::fromLatin1(tag)},
                                                       {QStringLiteral("Item"), QString::fromLatin1(item)},
                                                       {QStringLiteral("Seg"), QString::fromLatin1(seg)}});
        // A missing row is reported but does not stop the test, since an ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_GE(row, 0);
        editor->core.grid().setCurrentRow(row);
        return editor;
    }

    // A record with its title (200 a) and further subfields (tag, code, seg, value).
    void addRecord(const QString& brn, const QVariant& title, const QList<QStringList>& more = {})
    {
        // The description starts as '{old}', so a test can tell whether it was built anew.
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD, HyperLink, ReadFrom, ReadTo, MasterBRN) "
                                       "VALUES (?, '01', '{old}', 'http://x.org', '5', '9', '')"),
                    {brn});
        addSubfield(brn, QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), title);
        // Each further row needs four entries in the order tag, code, seg, value; a shorter one
        // would be read past its end.
        for (const QStringList& row : more)
            addSubfield(brn, row[0], row[1], row[2], row[3]);
    }
    // Without a link the KeyValue is stored as an empty string, not as Null. The value may be
    // Null, as it is passed on as a QVariant.
    void addSubfield(const QString& brn, const QString& tag, const QString& code, const QString& seg,
                     const QVariant& value, const QVariant& link = QVariant(QString()))
    {
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, Indicators, CATValue, KeyValue) "
                                       "VALUES (?, ?, ?, ?, '0', '  ', ?, ?)"),
                    {brn, tag, code, seg, value, link});
    }
    // An empty barcode is stored as Null, so copies without one do not share an empty string.
    void addCopy(const QString& accNo, const QString& brn, const QString& barcode = {})
    {
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode) VALUES (?, ?, ?)"),
                    {accNo, brn, barcode.isEmpty() ? QVariant() : QVariant(barcode)});
    }
    // An open loan has Null as its return date; a closed one was returned on 9 January 2004, a
    // week after issue. The parameter hides the method open().
    void addLoan(const QString& accNo, const QString& brn, bool open)
    {
        db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateReturned) "
                                       "VALUES ('M1', ?, ?, ?, ?)"),
                    {accNo, brn, QDateTime(QDate(2004, 1, 2), QTime(10, 0)),
                     open ? QVariant() : QVariant(QDateTime(QDate(2004, 1, 9), QTime(10, 0)))});
    }

    // A result that is Null or not a number also comes out as 0.
    int count(const QString& sql, const QVariantList& values = {}) { return db::scalar(db, sql, values).toInt(); }
    // Rows of a statement as "a|b|c" lines, Null shown as "<null>".
    QStringList lines(const QString& sql, const QVariantList& values = {})
    {
        QStringList result;
        for (const QSqlRecord& row : db::rows(db, sql, values)) {
            QStringList cells;
            for (int i = 0; i < row.count(); ++i)
                cells << (row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
            // Writing Null out keeps it apart from an empty string: "a|<null>|c" against "a||c".
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }
    QStringList description(const QString& brn)
    {
        return lines(QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"), {brn});
    }
    QStringList searchIndex(const QString& brn)
    {
        return lines(QStringLiteral("SELECT MARC, Term FROM SEARCHINDEX WHERE BRN = ? ORDER BY MARC, Term"), {brn});
    }
    // The values of one grid field, row by row.
    static QStringList column(editors::EditorCore& core, const char* field)
    {
        // Reads the grid rather than the database, so it also shows edits not yet saved. Null
        // comes out as an empty string here, unlike in lines().
        QStringList values;
        for (int row = 0; row < core.grid().dataRowCount(); ++row)
            values << core.grid().value(row, QString::fromLatin1(field)).toString();
        return values;
    }
};

} // namespace folivar::test
