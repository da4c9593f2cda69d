#pragma once

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace folivar::test {

// A fresh library of the engine as the program's database, the clock
// standing at 5 March 2004 14:07:33, the user "Administrator", and every box
// answered by script.
class RecordDialogTest : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    dialogs::ScriptedResponder responder;
    FixedClock fixedClock{QDateTime(QDate(2004, 3, 5), QTime(14, 7, 33))};

    void SetUp() override
    {
        g().gDB = db;
        g().gUserName = QStringLiteral("Administrator");
        setClock(&fixedClock);
    }
    void TearDown() override { setClock(nullptr); }

    void setCounter(const char* column, qint64 value)
    {
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET %1 = ?").arg(QString::fromLatin1(column)), {value});
    }
    qint64 counter(const char* column)
    {
        return db::scalar(db, QStringLiteral("SELECT %1 FROM GLOBAL").arg(QString::fromLatin1(column))).toLongLong();
    }
    int count(const QString& sql, const QVariantList& values = {}) { return db::scalar(db, sql, values).toInt(); }
    // Rows of a statement as "a|b|c" lines, Null shown as "<null>".
    QStringList lines(const QString& sql, const QVariantList& values = {})
    {
        QStringList result;
        for (const QSqlRecord& row : db::rows(db, sql, values)) {
            QStringList cells;
            for (int i = 0; i < row.count(); ++i)
                cells << (row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }
    // The last box told a failure with the critical icon: the heading, the
    // engine's text and the advice, one a line.
    void expectFailureTold(const char* heading, const char* advice)
    {
        const dialogs::Message told = responder.lastMessage();
        EXPECT_EQ(told.icon, dialogs::Icon::Critical);
        const QStringList parts = told.text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(parts.size(), 3) << told.text.toStdString();
        EXPECT_EQ(parts.first(), QString::fromLatin1(heading));
        EXPECT_FALSE(parts[1].isEmpty());
        EXPECT_EQ(parts.last(), QString::fromLatin1(advice));
    }
    // The last box refused a number in use: our sentence, then the engine's
    // text on its own line.
    void expectInUseTold(const char* sentence)
    {
        const dialogs::Message told = responder.lastMessage();
        EXPECT_EQ(told.icon, dialogs::Icon::Exclamation);
        const QStringList parts = told.text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(parts.size(), 2) << told.text.toStdString();
        EXPECT_EQ(parts.first(), QString::fromLatin1(sentence));
        EXPECT_FALSE(parts.last().isEmpty());
    }
    // Puts the template of a publication type in place of its seeded one.
    void setTemplate(const QString& type, const QList<QVariantList>& rows)
    {
        db::execute(db, QStringLiteral("DELETE FROM PUBMARCS WHERE PubType = ?"), {type});
        for (const QVariantList& row : rows)
            db::execute(db, QStringLiteral("INSERT INTO PUBMARCS (PubType, MARC, Item, DefaultValue, Compulsory) VALUES (?, ?, ?, ?, ?)"),
                        QVariantList{type} + row);
    }
};

} // namespace folivar::test
