/*
 * Draws numbered pictures in memory and hands them to showFrame, the first at once on opening,
 * later ones from the timer or from direct calls. Closing does not reset the number, so a reopened
 * device counts on.
 */
#include "test_card_device.h"

#include <QPainter>

namespace folivar::camera {

TestCardDevice::TestCardDevice(int intervalMs)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TestCardDevice::showNextFrame);
}

void TestCardDevice::showNextFrame()
{
    showFrame(testCard(++number_));
}

// The middle field's hue moves by 37 degrees a frame: frame 1 has 37, frame 10 has 370 % 360 = 10.
QImage TestCardDevice::testCard(int number)
{
    QImage card(640, 480, QImage::Format_RGB32);
    QPainter painter(&card);
    const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue, Qt::black};
    for (int i = 0; i < 8; ++i)
        painter.fillRect(QRect(i * 80, 0, 80, 480), bars[i]);
    // A colour of the frame's own, so that two frames differ in the middle.
    painter.fillRect(QRect(200, 40, 240, 400), QColor::fromHsv((number * 37) % 360, 160, 200));
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(QRect(220, 140, 200, 200));
    QFont font = painter.font();
    font.setPixelSize(64);
    painter.setFont(font);
    painter.drawText(QRect(200, 40, 240, 400), Qt::AlignCenter, QString::number(number));
    return card;
}

QString TestCardDevice::openFrames()
{
    showNextFrame();
    // A QTimer with interval 0 would fire at every pass of the event loop, so 0 leaves it stopped.
    if (timer_.interval() > 0)
        timer_.start();
    return {};
}

void TestCardDevice::closeFrames()
{
    timer_.stop();
}

} // namespace folivar::camera
