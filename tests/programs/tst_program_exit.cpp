// Each built program runs as a process, offscreen, on a fresh demo library in
// file and in server mode: its start-up is answered through the dialog
// layer's test script, it is closed through its normal path, and it must end
// with status 0, with nothing from Qt's SQL layer on its error output and, in
// file mode, no journal files left beside the databases. Stackhold on a
// database one version back is told Cancel at the upgrade question. A
// program that refuses its database ends after its message with a status
// other than 0.

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
#include "stackhold/upgrade/old_library.h"
#include "shared/program_start.h"
#include "shared/schema_version.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

struct Ended {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

// The error output's lines that come from Qt's SQL layer.
QStringList sqlComplaints(const QString& err)
{
    QStringList lines;
    for (const QString& line : err.split(u'\n'))
        if (line.contains(QLatin1String("QSql")) || line.contains(QLatin1String("QPSQL")) || line.contains(QLatin1String("QSQLITE")))
            lines.append(line);
    return lines;
}

std::string describe(const Ended& e)
{
    return ("status " + QString::number(e.code) + (e.status == QProcess::CrashExit ? " (crashed)" : "") +
            "\n--- stdout\n" + e.out + "\n--- stderr\n" + e.err)
        .toStdString();
}

class ProgramExit : public ::testing::TestWithParam<db::Engine> {
protected:
    QTemporaryDir folder;
    std::unique_ptr<TestDatabase> server;
    QString commandLine;

    bool fileMode() const { return GetParam() == db::Engine::SQLite; }

    // A fresh demo library in the working folder (file mode), or on a new
    // database of the test cluster with the photos file in the folder.
    void SetUp() override
    {
        const DemoSize demo{40, 10};
        if (fileMode()) {
            createFileLibrary(folder.path(), demo);
            return;
        }
        server = std::make_unique<TestDatabase>(db::Engine::PostgreSQL, TestDatabase::Content::Empty);
        commandLine = server->connectString();
        createServerLibrary(commandLine, folder.path(), demo);
    }

    db::Database openLibrary() const
    {
        return fileMode() ? db::Database::openFile(folder.filePath(QStringLiteral("data/Folivar.db"))) : server->connectAgain();
    }

    // Runs a built program in the working folder with the given test script.
    Ended run(const QString& program, const QString& script)
    {
        const QString scriptFile = folder.filePath(QStringLiteral("script.txt"));
        QFile file(scriptFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script.toUtf8());
        file.close();

        const QString home = folder.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("FOLIVAR_TEST_SCRIPT"), scriptFile);
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));

        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(FOLIVAR_PROGRAMS_DIR "/") + program,
                      commandLine.isEmpty() ? QStringList() : QStringList{commandLine});
        Ended ended;
        ended.finished = process.waitForFinished(90000);
        if (!ended.finished) {
            process.kill();
            process.waitForFinished();
        }
        ended.status = process.exitStatus();
        ended.code = process.exitCode();
        ended.out = QString::fromUtf8(process.readAllStandardOutput());
        ended.err = QString::fromUtf8(process.readAllStandardError());
        return ended;
    }

    // The journal files SQLite left beside the databases.
    QStringList journalsLeft() const
    {
        return QDir(folder.filePath(QStringLiteral("data"))).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm")}, QDir::Files);
    }

    void expectCleanEnd(const Ended& ended, const char* program)
    {
        SCOPED_TRACE(program);
        ASSERT_TRUE(ended.finished) << "the program did not end\n" << describe(ended);
        EXPECT_EQ(ended.status, QProcess::NormalExit) << describe(ended);
        EXPECT_EQ(ended.code, 0) << describe(ended);
        EXPECT_EQ(sqlComplaints(ended.err), QStringList()) << describe(ended);
        EXPECT_EQ(journalsLeft(), QStringList());
    }
};

} // namespace

TEST_P(ProgramExit, EveryProgramEndsCleanlyThroughItsNormalPath)
{
    const struct {
        const char* program;
        const char* script;
    } programs[] = {
        {"stackhold", "click O\nclose MDIParent\n"},
        {"opac", "click O\nclick SSCommand1(0)\n"},
        {"loanhall", "close MDIParent\n"},
    };
    for (const auto& p : programs)
        expectCleanEnd(run(QLatin1String(p.program), QLatin1String(p.script)), p.program);
}

TEST_P(ProgramExit, StackholdEndsCleanlyWhenTheUpgradeIsCancelled)
{
    {
        const db::Database library = openLibrary();
        test::rollBackSchema(library, 2, 0);
    }
    const Ended ended = run(QStringLiteral("stackhold"), QStringLiteral("click O\nanswer Cancel\n"));
    expectCleanEnd(ended, "stackhold");
    EXPECT_TRUE(ended.out.contains(QLatin1String("box: The Version of the program and database differ.")) &&
                ended.out.contains(QLatin1String("The Database version will be upgraded.")))
        << ended.out.toStdString();
    EXPECT_EQ(readSchemaVersion(openLibrary()).text(), QLatin1String("2.0"));
}

TEST_P(ProgramExit, EveryProgramThatRefusesItsDatabaseEndsWithAFailureStatus)
{
    const struct {
        const char* program;
        const char* script;  // up to the refusal
    } programs[] = {
        {"stackhold", "click O\n"},
        {"opac", "click O\n"},
        {"loanhall", ""},
    };
    const auto expectRefused = [this](const Ended& ended, const char* program, const char* told) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(ended.finished) << describe(ended);
        EXPECT_EQ(ended.status, QProcess::NormalExit) << describe(ended);
        EXPECT_EQ(ended.code, kRefusedStart) << describe(ended);
        EXPECT_TRUE(ended.out.contains(QLatin1String(told))) << describe(ended);
    };

    // A library of a version newer than the programs.
    db::execute(openLibrary(), QStringLiteral("UPDATE GLOBAL SET dbmajor = 9"));
    for (const auto& p : programs)
        expectRefused(run(QLatin1String(p.program), QLatin1String(p.script)), p.program,
                      "box: The Version of the program and database differ.");

    // No library: a file that is not one, or a server database that is not there.
    if (fileMode()) {
        QFile library(folder.filePath(QStringLiteral("data/Folivar.db")));
        ASSERT_TRUE(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
        library.write("This is a shopping list, not a library.\n");
    } else {
        commandLine.replace(QStringLiteral("DATABASE=") + server->location(), QStringLiteral("DATABASE=no_such_library"));
    }
    for (const auto& p : programs)
        expectRefused(run(QLatin1String(p.program), QString()), p.program,
                      fileMode() ? "is not a Folivar library." : "no_such_library");
}

FOLIVAR_BOTH_ENGINES(ProgramExit);
