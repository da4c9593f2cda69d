/*
 * Runs the loan desk against the fixture's library and drives it by widget name. SetUp needs the
 * base fixture ready before it stores the settings and runs the startup, because both draw on that
 * fixture. The helpers for boxes and buttons all go through find, which searches the window that
 * startup.desk() returns.
 */
#pragma once

#include "desk/desk_fixture.h"

#include "loanhall/issues_and_returns.h"
#include "loanhall/loanhall_startup.h"
#include "platform/report/report_form.h"
#include "platform/settings/settings_store.h"
#include "search/engine/windows/catalogue_search.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace folivar::test {

// The desk as the assistant sees it, offscreen, with the fixture's library.
class Desk : public DeskFixture {
protected:
    QTemporaryDir dir;
    ProgramSearch search;
    loanhall::LoanhallStartup startup;

    void SetUp() override
    {
        DeskFixture::SetUp();
        g().settings = std::make_shared<SettingsStore>(dir.filePath(QStringLiteral("Folivar.ini")));
        // Set before run, so that a call to endProgram during the startup does nothing.
        startup.endProgram = [] {};
        const bool server = GetParam() == db::Engine::PostgreSQL;
        ASSERT_TRUE(startup.run(server ? fixture.connectString() : QString(),
                                server ? dir.path() : fixture.workingFolder()));
        g().gShowIssues = true;
        boxes.clear();
    }
    void TearDown() override
    {
        // A report viewer left open by the test goes before the fixture is torn down.
        if (auto* viewer = report::ReportForm::current())
            delete viewer;
        DeskFixture::TearDown();
    }
    template <class T> T* find(const char* name)
    {
        T* child = startup.desk()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* box(const char* name) { return find<QLineEdit>(name); }
    void enter(const char* name, const QString& text)
    {
        QLineEdit* edit = box(name);
        edit->setFocus(Qt::OtherFocusReason);
        // setText replaces the whole text without emitting textEdited; the Return key below is the
        // only simulated typing.
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void click(const char* name)
    {
        QPushButton* button = find<QPushButton>(name);
        // click() on a disabled button does nothing, so without this check the test would go on as
        // if it had worked.
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }
    bool enabled(const char* name) { return find<QPushButton>(name)->isEnabled(); }
};

} // namespace folivar::test
