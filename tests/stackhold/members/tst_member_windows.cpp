#include "platform/dialogs/scripted_responder.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/program_values.h"
#include "stackhold/members/register_member_windows.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using shell::MDIParent;
using folivar::test::TestDatabase;

namespace {

class MemberWindows : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    ProgramSearch search;

    void SetUp() override { g().gDB = fixture.db(); }
    void TearDown() override { shell::clearRegistry(); }
};

TEST_P(MemberWindows, EachOpensByItsNameInsideTheMainWindow)
{
    members::registerMemberWindows();
    MDIParent main;
    main.show();
    for (const char* name : {"Bespeaks", "Interests"}) {
        QWidget* window = main.openWindow(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(name));
        EXPECT_EQ(main.activeChild(), window) << name;
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

} // namespace

FOLIVAR_BOTH_ENGINES(MemberWindows);
