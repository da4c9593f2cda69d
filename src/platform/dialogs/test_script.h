#pragma once

#include "scripted_responder.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace folivar::dialogs {

// For tests that run a built program as a process only. When the variable
// FOLIVAR_TEST_SCRIPT names a file, the program's boxes are answered from it
// and its window steps are played in order, one step a line ("#" starts a
// comment):
//   answer Ok|Cancel|Yes|No|Abort|Retry|Ignore   the next message box
//   type TEXT | cancel                           the next input box
//   click NAME   clicks the visible, enabled button of that objectName once
//                one is shown
//   close NAME   closes the visible window of that objectName once it is
//                shown, as its close box does
// Every box asked is written to standard output as "box: " and its text
// (an input box as "input: " and its prompt).
class TestScript final : public Responder {
public:
    // The script FOLIVAR_TEST_SCRIPT names, installed as the responder;
    // nullptr when the variable is unset. A script that cannot be read ends
    // the program with a fatal error.
    static std::unique_ptr<TestScript> fromEnvironment();

    explicit TestScript(const QStringList& lines);
    ~TestScript() override;

    Answer message(const Message& box) override;
    std::optional<QString> input(const Input& box) override;
    QString file(const FileChoice& box) override;

private:
    void playNextStep();

    ScriptedResponder answers_;
    Responder* previous_;
    QStringList windowSteps_;
    QTimer timer_;
};

} // namespace folivar::dialogs
