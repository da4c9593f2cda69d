#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

namespace folivar::frame {

// The caption a window without a control box carries across its top: the
// window's icon and title on the title bar's colours. Dragging it moves the
// window (through the window manager where it offers that). It follows the
// window's width, title and icon.
class CaptionBar final : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showWindowState();

    QWidget& window_;
    QLabel* icon_;
    QLabel* text_;
    bool dragging_ = false;
    QPoint grip_;
};

} // namespace folivar::frame
