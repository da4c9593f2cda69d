/*
 * Draws a title strip as a child widget laid by hand across the top of a window. An event filter
 * on the window calls showWindowState, which copies width, title, icon and colours afresh. A left
 * press hands the move to the window system or, failing that, starts a drag that the move and
 * release handlers carry on.
 */
#include "caption_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

namespace folivar::frame {

CaptionBar::CaptionBar(QWidget& window)
    : QWidget(&window), window_(window), icon_(new QLabel(this)), text_(new QLabel(this))
{
    setObjectName(QStringLiteral("CaptionBar"));
    text_->setObjectName(QStringLiteral("CaptionText"));
    text_->setAlignment(Qt::AlignCenter);
    QFont bold = text_->font();
    bold.setBold(true);
    text_->setFont(bold);
    const int side = text_->fontMetrics().height();
    icon_->setFixedSize(side, side);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4 + side, 3);  // the title centred over the whole bar
    row->addWidget(icon_);
    row->addWidget(text_, 1);
    // The text's height and the margins of 3 above and below: a side of 16 gives a bar of 22.
    setFixedHeight(side + 6);
    setAutoFillBackground(true);
    showWindowState();
    window_.installEventFilter(this);
}

void CaptionBar::showWindowState()
{
    setGeometry(0, 0, window_.width(), height());
    text_->setText(window_.windowTitle());
    const int side = icon_->width();
    icon_->setPixmap(window_.windowIcon().pixmap(side, side));
    QPalette colours = palette();
    const QPalette::ColorGroup group = window_.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    colours.setColor(QPalette::Window, window_.palette().color(group, QPalette::Highlight));
    colours.setColor(QPalette::WindowText, window_.palette().color(group, QPalette::HighlightedText));
    setPalette(colours);
    // Sibling widgets made after the bar stack above it, so it is brought back to the front.
    raise();
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
        showWindowState();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QWindow* handle = window_.windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // Reached only without a system move; after one has started, dragging_ stays false and
    // mouseMoveEvent does nothing.
    dragging_ = true;
    // A press at (310, 205) on a frame at (300, 200) keeps (10, 5); a pointer at (350, 225) then
    // puts the frame at (340, 220).
    grip_ = event->globalPosition().toPoint() - window_.frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        window_.move(event->globalPosition().toPoint() - grip_);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

} // namespace folivar::frame
