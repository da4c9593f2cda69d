#pragma once

#include <QPointer>
#include <QWidget>

namespace folivar::camera {

class FrameSource;

// Shows a frame source's picture stretched over the whole widget; black
// while there is none (or no source).
class PortraitPreview final : public QWidget {
    Q_OBJECT
public:
    explicit PortraitPreview(FrameSource* source, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<FrameSource> source_;
};

} // namespace folivar::camera
