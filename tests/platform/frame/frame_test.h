#pragma once

#include "platform/frame/window_frame.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace folivar::test {

// The text the window's caption bar shows; empty without one.
inline QString captionText(const QWidget& window)
{
    const QWidget* bar = frame::captionBarOf(window);
    const QLabel* text = bar ? bar->findChild<QLabel*>(QStringLiteral("CaptionText")) : nullptr;
    return text ? text->text() : QString();
}

// Fills a dialog as the new-record dialog is, a fixed size with a line of
// text, then takes its control box away.
inline void makeNumberDialog(QDialog& window)
{
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("1. Enter the number"), &window));
    window.setFixedSize(392, 202);
    window.setWindowTitle(QStringLiteral("New Bibliographic Reference Number"));
    frame::withoutControlBox(window);
}

} // namespace folivar::test
