#include "frame_test.h"

#include <gtest/gtest.h>


using namespace folivar;

TEST(WindowFrame, TheHintsAskForABorderOnlyWithMovingAndSizing)
{
    const auto hints = frame::motifHintsWithoutControlBox();
    // Functions and decorations are both given: a manager that is given no
    // functions offers every button.
    EXPECT_EQ(hints[0], 1u | 2u);
    EXPECT_EQ(hints[1], 2u | 4u);  // resize, move; no minimise (8), maximise (16) or close (32)
    EXPECT_EQ(hints[2], 2u);       // a border: no title bar, so no buttons in it
}

// The window draws its caption itself, above what it holds; a window of a
// fixed size keeps the room it asked for below the caption.
TEST(WindowFrame, TheWindowCarriesItsCaptionAboveItsContents)
{
    QDialog window(nullptr, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    test::makeNumberDialog(window);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    window.show();

    const QWidget* caption = frame::captionBarOf(window);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->geometry(), QRect(0, 0, window.width(), caption->height()));
    EXPECT_GT(caption->height(), caption->fontMetrics().height());
    EXPECT_EQ(window.contentsRect().top(), caption->height());
    EXPECT_EQ(window.size(), QSize(392, 202 + caption->height()));
    EXPECT_EQ(test::captionText(window), QStringLiteral("New Bibliographic Reference Number"));
    window.setWindowTitle(QStringLiteral("Copy Bibliographic Reference Number"));
    EXPECT_EQ(test::captionText(window), QStringLiteral("Copy Bibliographic Reference Number"));
}
