/*
 * Checks that the parameter windows open by name from the main window with the right caption and
 * toolbar, and that an edited code reaches its table. The first test goes through the registry:
 * names are registered, the main window opens each one, and its buttons are compared with a table
 * of cases. The second builds the languages window directly and edits cells through its model,
 * comparing model and database after each step.
 */
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "stackhold/parameters/code_table_windows.h"
#include "stackhold/parameters/register_parameter_windows.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"

#include <memory>

using namespace folivar;
using shell::MDIParent;

namespace {

class ParameterWindows : public test::ParameterWindowTest {
protected:
    // The registry lives outside the fixture, so names registered by one test would still be there
    // for the next.
    void TearDown() override { shell::clearRegistry(); }
};

} // namespace

TEST_P(ParameterWindows, EachOpensByItsNameWithItsCaptionAndToolbar)
{
    struct Case {
        const char* name;
        const char* caption;
        // One flag serves two buttons, because Preview and Print are expected to appear and
        // disappear together.
        bool previewPrint;
        bool filter;
    };
    const Case cases[] = {
        {"MaintLanguages", "Maintain Languages", true, false},
        {"MaintStockStatus", "MaintStockStatus", true, false},
        {"MaintCategory", "Maintain Categories", false, false},
        {"MaintLocations", "Locations", false, false},
        {"MaintMARCCodes", "MARC Code Maintenance", true, true},
        {"MaintUsers", "Maintain Users", false, false},
        {"Securities", "Securities", true, false},  // shown although it names no report
        {"MaintMemberType", "Maintain Member Types", true, false},
        {"MaintTrxTypes", "Maintain Transaction Types", false, false},
        {"MaintPrivileges", "Maintain privileges", true, true},
        {"MaintPublications", "Maintain Publication Types", true, false},
        {"MaintPubMARCS", "Templates", true, true},

        {"MaintGlobal", "Global Parameters", false, false},
        {"MaintTradingDays", "Maintain System Dates", true, false},
    };
    // Must come before openWindow, which finds the windows by their registered names.
    parameters::registerParameterWindows();
    MDIParent main;
    main.show();
    // Earlier windows are left open, so the toolbar has to follow the active one: MaintStockStatus
    // shows Preview and Print, and MaintCategory right after it must hide them.
    for (const Case& c : cases) {
        QWidget* window = main.openWindow(QString::fromLatin1(c.name));
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(main.activeChild(), window) << c.name;
        EXPECT_TRUE(main.isButtonVisible(MDIParent::Exit)) << c.name;
        EXPECT_EQ(main.isButtonVisible(MDIParent::Preview), c.previewPrint) << c.name;
        EXPECT_EQ(main.isButtonVisible(MDIParent::Print), c.previewPrint) << c.name;
        EXPECT_EQ(main.isButtonVisible(MDIParent::Filter), c.filter) << c.name;
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(ParameterWindows, AChangedCodeIsStoredByTheCodeItWasReadWith)
{
    db::execute(db, QStringLiteral("DELETE FROM TYPELANG"));
    db::execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES ('afr', 'Afrikaans'), ('eng', 'English')"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLanguages());
    EditableGridModel& model = window->model();
    // Column 1 holds LangType and column 2 Description. The row is looked up by its code, so the
    // test does not rely on the order of loading.
    const int afr = model.findFirst({{QStringLiteral("LangType"), QStringLiteral("afr")}});
    EXPECT_TRUE(model.setData(model.index(afr, 1), QStringLiteral("af")));
    EXPECT_EQ(model.data(model.index(afr, 1)).toString(), QStringLiteral("af"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Description FROM TYPELANG WHERE LangType = 'af'")).toString(),
              QStringLiteral("Afrikaans"));
    // The row was read as 'afr' but is now stored as 'af'. The second edit must search by the new
    // code, otherwise it would match no row and the description would stay "Afrikaans".
    EXPECT_TRUE(model.setData(model.index(afr, 2), QStringLiteral("Afrikaans taal")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Description FROM TYPELANG WHERE LangType = 'af'")).toString(),
              QStringLiteral("Afrikaans taal"));
    // A code that exists already: the engine's text, and the table as it was.
    EXPECT_TRUE(model.setData(model.index(afr, 1), QStringLiteral("ENG")));
    // setData returns true for the refused edit too, so the refusal shows only in the message and
    // in the cell going back to 'af'. 'ENG' collides with 'eng' although the case differs.
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(model.data(model.index(afr, 1)).toString(), QStringLiteral("af"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM TYPELANG")).toInt(), 2);
}

FOLIVAR_BOTH_ENGINES(ParameterWindows);
