#pragma once

#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "stackhold/shell/grid_window.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTest>

namespace folivar::test {

// A test of the parameter windows: a fresh database of the engine is the
// program's database, and every box is answered by script.
class ParameterWindowTest : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder responder;

    void SetUp() override { g().gDB = db; }
};

// What the grid shows in a column, row by row, the add row left out.
inline QStringList shownColumn(shell::GridWindow& window, int column)
{
    QStringList values;
    for (int row = 0; row < window.model().dataRowCount(); ++row)
        values.append(window.model().data(window.model().index(row, column)).toString());
    return values;
}

// Clicks the middle of a header button.
inline void clickHeader(shell::GridWindow& window, int section)
{
    QHeaderView* header = window.grid()->horizontalHeader();
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace folivar::test
