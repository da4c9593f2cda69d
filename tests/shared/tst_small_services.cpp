/*
 * Tests WaitSeconds and MCICommand without real waiting or a real video device. Both reach their
 * surroundings through global pointers, set by setClock and setMciDevice, so a test installs a
 * local object and the pointer has to be cleared afterwards. Message boxes are collected by a
 * ScriptedResponder, whose record the tests then read.
 */
#include "platform/camera/mci_device.h"
#include "platform/clock/clock.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/small_services.h"

#include <gtest/gtest.h>

using namespace folivar;

namespace {

// --- WaitSeconds -----------------------------------------------------------

struct WaitCase {
    int seconds;
    int startMsec;        // where in its second the clock stands at the call
    qint64 expectedWait;  // milliseconds the fixed clock moves on
};

void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.seconds << " s from ." << c.startMsec;
}

class Waiting : public ::testing::TestWithParam<WaitCase> {
protected:
    // Runs after a failed assertion too, so no later test finds a pointer to this test's local
    // clock.
    void TearDown() override { setClock(nullptr); }
};

TEST_P(Waiting, EndsWhenTheWholeSecondHasMovedOnBySoMany)
{
    const WaitCase& c = GetParam();
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 15, 30, c.startMsec));
    FixedClock fixed(start);
    setClock(&fixed);

    WaitSeconds(qint16(c.seconds));

    // The wait counts changes of the whole second, not elapsed time. From 30.700, three seconds
    // end at 33.000, after 2300 ms; from 30.999, one second ends after 1 ms.
    const qint64 waited = start.msecsTo(fixed.now());
    EXPECT_EQ(waited, c.expectedWait);
    // A wait of n seconds therefore lasts between n - 1 and n seconds. Zero and negative counts
    // return at once and have no such bounds.
    if (c.seconds > 0) {
        EXPECT_GE(waited, (c.seconds - 1) * 1000);
        EXPECT_LE(waited, c.seconds * 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Waiting,
                         ::testing::Values(WaitCase{3, 0, 3000}, WaitCase{3, 700, 2300}, WaitCase{1, 999, 1},
                                           WaitCase{1, 0, 1000}, WaitCase{0, 500, 0}, WaitCase{-4, 500, 0},
                                           WaitCase{-32768, 0, 0}));

// A clock that moves on by itself between readings and ignores sleep, as the
// real one does while another program holds the processor.
class DriftingClock final : public Clock {
public:
    explicit DriftingClock(const QDateTime& start, int stepMsec) : now_(start), step_(stepMsec) {}
    QDateTime now() const override
    {
        // Returns the time before the step, so the clock already stands one step past the reading
        // it gave.
        const QDateTime reading = now_;
        now_ = now_.addMSecs(step_);
        return reading;
    }
    void sleep(int) override {}
    // Looks at the time without moving it, unlike now().
    QDateTime peek() const { return now_; }

private:
    // Mutable because now() is const in the interface but has to move the time.
    mutable QDateTime now_;
    int step_;
};

TEST(WaitingOnAMovingClock, EndsByTheClocksReadingsNotByTheTimeItSlept)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 15, 30, 400));
    // Six readings are taken, the last at 32.150, which leaves the clock at 32.500; hence the 350
    // ms subtracted below.
    DriftingClock drifting(start, 350);
    setClock(&drifting);
    WaitSeconds(2);
    setClock(nullptr);
    // Readings at .400, .750, 31.100, … 32.150: the first one in second 32
    // ends the wait, and the clock has been read once more than that moved it.
    const QDateTime lastReading = drifting.peek().addMSecs(-350);
    EXPECT_EQ(lastReading, QDateTime(QDate(2026, 3, 2), QTime(10, 15, 32, 150)));
}

// --- MCICommand ------------------------------------------------------------

class FakeDevice final : public camera::MciDevice {
public:
    // Zero accepts the command; another value refuses it and is passed on to errorText.
    int code = 0;
    QString reply;
    QStringList received;

    int send(const QString& command, QString* out) override
    {
        received << command;
        // The caller may pass no place for a reply. A refusal leaves the reply empty, so the "ERR"
        // expected below has to come from MCICommand itself.
        if (out)
            *out = code == 0 ? reply : QString();
        return code;
    }
    QString errorText(int errorCode) const override
    {
        return QStringLiteral("The device refused the command (%1).").arg(errorCode);
    }
};

class MciCommands : public ::testing::Test {
protected:
    FakeDevice device;
    dialogs::ScriptedResponder boxes;

    void SetUp() override { camera::setMciDevice(&device); }
    void TearDown() override { camera::setMciDevice(nullptr); }
};

TEST_F(MciCommands, AnAcceptedCommandGivesTheDevicesReplyAndNoBox)
{
    device.reply = QStringLiteral("stopped");
    EXPECT_EQ(MCICommand(QStringLiteral("status video mode")), QStringLiteral("stopped"));
    EXPECT_EQ(device.received, QStringList{QStringLiteral("status video mode")});
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_F(MciCommands, ARefusedCommandShowsTheCommandAndTheErrorAndGivesERR)
{
    device.code = 263;
    const QString command = QStringLiteral("capture video as c:\\photos\\00000042.bmp");
    EXPECT_EQ(MCICommand(command), QStringLiteral("ERR"));

    // ASSERT, because the checks below read the last message and need one to be there.
    ASSERT_EQ(boxes.messages().size(), 1);
    const dialogs::Message box = boxes.lastMessage();
    // The box shows the command as sent, then the device's own error text on a new line.
    EXPECT_EQ(box.text, command + QStringLiteral("\nThe device refused the command (263)."));
    EXPECT_EQ(box.title, QStringLiteral("MCI Error"));
    EXPECT_EQ(box.buttons, dialogs::Buttons::Ok);
    EXPECT_EQ(box.icon, dialogs::Icon::None);
}

TEST(MciWithoutADevice, EveryCommandFailsSayingThereIsNoVideoDevice)
{
    // Uses no fixture, so no device is installed; it relies on MciCommands having cleared its
    // pointer in TearDown.
    dialogs::ScriptedResponder boxes;
    EXPECT_EQ(MCICommand(QStringLiteral("open video")), QStringLiteral("ERR"));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("open video\nNo video device is available."));
    EXPECT_EQ(boxes.lastMessage().title, QStringLiteral("MCI Error"));
}

} // namespace
