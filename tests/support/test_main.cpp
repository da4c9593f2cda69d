#include "shared/program_values.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

// Every test runs with a fresh set of program values, installed before its
// fixture is built and released after the fixture is gone.
class FreshProgramValues final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { scope_ = std::make_unique<folivar::ProgramScope>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { scope_.reset(); }

    std::unique_ptr<folivar::ProgramScope> scope_;
};

} // namespace

// Tests run offscreen unless told otherwise, also when a test runner starts
// the binary without CTest's environment.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FolivarTests"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramValues);
    return RUN_ALL_TESTS();
}
