/*
 * Draws the four row images of the parameter tree in code, each on a transparent pixmap. Every
 * Draw function paints in logical coordinates, so one drawing serves any device pixel ratio.
 * ParamTreeIcon picks the drawing by RowImage, and the delegate registers the pixmaps as the
 * markup's images.
 */
#include "ui/editor/ParamTreeIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void DrawNode(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0xa4, 0xc0));
    // A 7 px dot whose centre is at (10, 10).
    p.drawEllipse(QRectF(6.5, 6.5, 7, 7));
}

void DrawGroup(QPainter& p)
{
    QPainterPath folder;
    folder.moveTo(2, 5);
    folder.lineTo(8, 5);
    folder.lineTo(10, 7);
    folder.lineTo(18, 7);
    folder.lineTo(18, 16);
    folder.lineTo(2, 16);
    folder.closeSubpath();
    p.setPen(QPen(QColor(0xa0, 0x7a, 0x20), 1));
    p.setBrush(QColor(0xe0, 0xb0, 0x40));
    p.drawPath(folder);
}

void DrawInput(QPainter& p)
{
    p.setPen(QPen(QColor(0x3c, 0x9a, 0x6a), 1.5));
    p.setBrush(QColor(0x1f, 0x4a, 0x35));
    // A circle with its centre at (10, 10) and radius 7.5; the wave from x 5 to 15 crosses it at
    // mid-height.
    p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
    QPainterPath wave;
    wave.moveTo(5, 10);
    wave.cubicTo(7, 5, 9, 5, 10, 10);
    wave.cubicTo(11, 15, 13, 15, 15, 10);
    p.setPen(QPen(QColor(0x9d, 0xe8, 0xb8), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

void DrawAlarm(QPainter& p)
{
    QPainterPath triangle;
    triangle.moveTo(10, 2.5);
    triangle.lineTo(18, 17);
    triangle.lineTo(2, 17);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0xb0, 0x50, 0x20), 1));
    p.setBrush(QColor(0xf0, 0x8a, 0x30));
    p.drawPath(triangle);
    // An exclamation mark drawn over the triangle: a stroke and a dot.
    p.setPen(QPen(QColor(0x20, 0x10, 0x00), 2));
    p.drawLine(QPointF(10, 7.5), QPointF(10, 12));
    p.drawPoint(QPointF(10, 14.8));
}

} // namespace

QPixmap ParamTreeIcon(ParamMarkup::RowImage image, qreal devicePixelRatio)
{
    // Pixel size is the logical size times the ratio. With the ratio set on the pixmap, a ratio of
    // 2 gives twice the pixels each way, drawn with the same coordinates.
    QPixmap pixmap(QSize(kParamTreeIconSize, kParamTreeIconSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // Transparent, so the row's background shows around the shape.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case ParamMarkup::RowImage::Node:
        DrawNode(painter);
        break;
    case ParamMarkup::RowImage::Group:
        DrawGroup(painter);
        break;
    case ParamMarkup::RowImage::Input:
        DrawInput(painter);
        break;
    case ParamMarkup::RowImage::Alarm:
        DrawAlarm(painter);
        break;
    }
    return pixmap;
}
