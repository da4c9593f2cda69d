#pragma once

#include "marc_test_support.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "stackhold/tools/import_run.h"
#include "stackhold/tools/iso2709/exchange_record.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

namespace folivar::test {

// A record of raw fields (tag, content without its terminator), for files
// that our writer would never produce.
inline QByteArray rawRecord(const QList<std::pair<QByteArray, QByteArray>>& fields)
{
    QByteArray directory;
    QByteArray data;
    for (const auto& [tag, content] : fields) {
        const QByteArray field = content + iso2709::FieldTerminator;
        directory += tag + QByteArray::number(field.size()).rightJustified(4, '0')
            + QByteArray::number(data.size()).rightJustified(5, '0');
        data += field;
    }
    const int base = 24 + int(directory.size()) + 1;
    const int length = base + int(data.size()) + 1;
    return QByteArray::number(length).rightJustified(5, '0') + "nam  22" + QByteArray::number(base).rightJustified(5, '0')
        + "   4500" + directory + iso2709::FieldTerminator + data + iso2709::RecordTerminator;
}

// A database of either engine with the seeded, mapped code table, and a
// folder for exchange files.
class ExchangeTest : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    dialogs::ScriptedResponder responder;
    QTemporaryDir folder;

    QString file(const QString& name) const { return folder.filePath(name); }

    // Makes the database refuse a CAT row whose value is "boom", so that a
    // record fails while it is written.
    void refuseBoomValues()
    {
        if (GetParam() == db::Engine::SQLite) {
            db::execute(db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CAT WHEN NEW.CATValue = 'boom' "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            return;
        }
        db::execute(db, QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.CATValue = 'boom' "
                                       "THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        db::execute(db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CAT FOR EACH ROW EXECUTE FUNCTION refuse()"));
    }

    // Checks that every record holds all its CAT rows: one field whose tag
    // is `countTag` says how many more rows the record has.
    void expectWholeRecords(const QString& countTag)
    {
        const auto records = db::rows(db, QStringLiteral("SELECT p.BRN, count(c.BRN), max(CASE WHEN c.MARC = ? THEN c.CATValue END) "
                                                         "FROM PUBS p LEFT JOIN CAT c ON c.BRN = p.BRN GROUP BY p.BRN"),
                                      {countTag});
        for (const QSqlRecord& r : records)
            EXPECT_EQ(r.value(1).toInt(), 1 + r.value(2).toInt()) << "record " << r.value(0).toString().toStdString();
        EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT WHERE BRN NOT IN (SELECT BRN FROM PUBS)")).toInt(), 0);
    }

    // Imports a file as the window does, answering the file box with it.
    QStringList importFile(const QString& path, QStringList* brns = nullptr)
    {
        responder.clear();
        responder.pickFile(path);
        tools::ImportHooks hooks;
        hooks.showBrn = [brns](const QString& brn) {
            if (brns)
                brns->append(brn);
        };
        hooks.stopRequested = [] { return false; };
        tools::runMarcImport(db, hooks);
        return responder.messageTexts();
    }

    QStringList importBytes(const QByteArray& bytes, QStringList* brns = nullptr)
    {
        writeAll(file(QStringLiteral("in.mrc")), bytes);
        return importFile(file(QStringLiteral("in.mrc")), brns);
    }

    // The CAT rows of a record as "MARC Item Seg=value", in key order.
    QStringList catRows(const QString& brn)
    {
        QStringList rows;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT MARC, Item, Seg, CATValue, ItemLevel FROM CAT WHERE BRN = ?"), {brn}))
            rows.append(QStringLiteral("%1 %2 %3=%4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()));
        rows.sort();
        return rows;
    }

    int count(const QString& table)
    {
        return db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
    qint64 nextBrn() { return db::scalar(db, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong(); }
};

} // namespace folivar::test
