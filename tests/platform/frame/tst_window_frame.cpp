#include "platform/frame/window_frame.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace folivar;

TEST(WindowFrame, TheHintsNameMovingAndSizingOnlyAndATitleWithoutButtons)
{
    const auto hints = frame::motifHintsWithoutControlBox();
    // Functions and decorations are both given: a manager that is given no
    // functions offers every button.
    EXPECT_EQ(hints[0], 1u | 2u);
    EXPECT_EQ(hints[1], 2u | 4u);               // resize, move; no minimise (8), maximise (16) or close (32)
    EXPECT_EQ(hints[2], 2u | 4u | 8u);          // border, resize handles, title; no menu, minimise or maximise
    EXPECT_EQ(hints[2] & (16u | 32u | 64u), 0u);

    QWidget window(nullptr, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    frame::withoutControlBox(window);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    window.show();  // offscreen: nothing to write, nothing to fail
}
