/*
 * Runs the real fast-cataloguing window inside a started program and works it by control names and
 * key presses. SetUp registers a factory for the window, starts the program, adds the search rows
 * and only then opens the window, which runs the factory. The helpers find controls by name on
 * every call, so a test can use them at any time after SetUp.
 */
#pragma once

#include "scripted_record_dialogs.h"

#include "../../search/search_fixture.h"
#include "../support_frame.h"
#include "search/scripted_search_windows.h"

#include "platform/db/sql.h"
#include "stackhold/fastcat/windows/authority_lookup_box.h"
#include "stackhold/fastcat/windows/fastcat_window.h"
#include "stackhold/shell/window_registry.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace folivar::test {

// Whether a child window fills the main window's area.
inline bool maximised(const QWidget* child)
{
    // A child that is not framed by an MDI sub-window gives a null cast and counts as not
    // maximised.
    const auto* frame = qobject_cast<const QMdiSubWindow*>(child->parentWidget());
    return frame && frame->isMaximized();
}

// Stackhold started on the search fixture with "FastCat" registered over
// scripted search windows and scripted record dialogs, and the window open.
class FastCatWindowTest : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};
    ScriptedSearchWindows searchWindows;
    cSearchEngine engine{searchWindows};
    ScriptedRecordDialogs* recordDialogs = nullptr;
    QWidget* window = nullptr;

    void SetUp() override
    {
        shell::registerWindow(QStringLiteral("FastCat"), shell::WindowKind::Child, [this] {
            auto dialogs = std::make_unique<ScriptedRecordDialogs>();
            // The window takes ownership of the dialogs; this plain pointer is kept so that a test
            // can queue steps, and it holds only as long as the window keeps them. It is null
            // until the factory runs.
            recordDialogs = dialogs.get();
            return new fastcat::FastCat(engine, std::move(dialogs));
        });
        ASSERT_TRUE(app.start());
        // The rows go into the program's own database, so they are added after the start and
        // before the window opens.
        addSearchFixture(g().gDB);
        g().gSearchBRNFirst = true;
        window = app.main()->openWindow(QStringLiteral("FastCat"));
        ASSERT_NE(window, nullptr);
    }

    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        // A missing control is reported with its name, but null is still returned to the caller.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    fastcat::AuthorityLookupBox* lookup(int i) const
    {
        // The boxes are numbered from 0, and the number box with the same index, Text3(i), holds
        // the linked authority number.
        return control<fastcat::AuthorityLookupBox>(QStringLiteral("Combo1(%1)").arg(i));
    }
    QString link(int i) const { return box(QStringLiteral("Text3(%1)").arg(i))->text(); }
    void press(const QString& button) const { control<QPushButton>(button)->click(); }
    // Types the number into the key box and presses Enter.
    void enter(const QString& typed) const
    {
        QLineEdit* key = box(QStringLiteral("Text1(0)"));
        key->setText(typed);
        QTest::keyClick(key, Qt::Key_Return);
    }
    QString value(const QString& sql, const QVariantList& values = {}) const
    {
        return db::scalar(g().gDB, sql, values).toString();
    }
};

} // namespace folivar::test
