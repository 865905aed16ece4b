/*
 * Paints every toolbar image and the program icon at run time with QPainter instead of loading
 * image files. ToolbarIcon maps a command id to one of the Draw* routines. Draw runs that routine
 * twice, on a 16 x 15 canvas at scale 1 and again at scale 2, and adds both pixmaps to one QIcon
 * so Qt can pick the sharper one on high-density screens. Each Draw* routine works in the same 16
 * x 15 logical coordinates, because the painter is scaled before the routine runs. ProgramIcon
 * builds its own square pixmaps at 16, 32 and 48 pixels from one drop-shaped path.
 */
#include "workbench/app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "workbench/app/commands.h"

namespace brumora {
namespace {

// Logical canvas size in unscaled pixels. Every drawing routine's coordinates assume this size, so
// changing it means reworking each shape.
constexpr int kWidth = 16;
constexpr int kHeight = 15;

QPixmap Canvas(int scale) {
    QPixmap pm(kWidth * scale, kHeight * scale);
    // The fill is transparent so unpainted areas show the toolbar behind them. A newly constructed
    // QPixmap holds uninitialised data, so this fill is needed.
    pm.fill(Qt::transparent);
    return pm;
}

void DrawNew(QPainter& p) {
    QPolygonF page({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF({{10, 1}, {10, 4}, {13, 4}}));
}

void DrawOpen(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 200, 90));
    p.drawPolygon(QPolygonF({{1, 3}, {5, 3}, {6, 4}, {12, 4}, {12, 13}, {1, 13}}));
    p.setBrush(QColor(250, 225, 120));
    p.drawPolygon(QPolygonF({{3, 7}, {15, 7}, {12, 13}, {1, 13}}));
}

void DrawSave(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 70, 160));
    // Rectangles sit on half-pixel coordinates so that a 1-pixel pen centred on each edge covers
    // exactly one pixel column at scale 1.
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 8, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 6, 4));
}

void DrawCompute(QPainter& p) {
    // A nozzle bar with a spray fan.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(1.5, 1.5, 3, 12));
    p.setPen(QPen(QColor(30, 120, 220), 1));
    for (int y : {3, 7, 11}) {
        p.drawLine(QPointF(5, y), QPointF(14, y - 2));
        p.drawLine(QPointF(5, y), QPointF(14, y));
        p.drawLine(QPointF(5, y), QPointF(14, y + 2));
    }
}

void DrawAbout(QPainter& p) {
    p.setPen(QPen(QColor(20, 60, 160), 1));
    p.setBrush(QColor(255, 255, 210));
    p.drawEllipse(QRectF(1.5, 0.5, 13, 13));
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(1, 0, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawDistributor(QPainter& p) {
    // A steam pipe with steam rising from its outlets.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(0.5, 10.5, 15, 3));
    p.setPen(QPen(QColor(140, 140, 160), 1));
    for (int x : {3, 8, 13}) {
        QPainterPath wave;
        wave.moveTo(x, 9);
        wave.cubicTo(x - 2, 7, x + 2, 5, x, 2);
        p.drawPath(wave);
    }
}

void DrawSteamHumidifier(QPainter& p) {
    // A cabinet with a cloud of steam.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(220, 220, 225));
    p.drawRect(QRectF(2.5, 6.5, 11, 7));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(4.5, 8.5, 2, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 170, 190));
    p.drawEllipse(QRectF(3, 1, 5, 5));
    p.drawEllipse(QRectF(7, 0, 6, 6));
}

void DrawRack(QPainter& p) {
    // A rack of evaporative media: a frame with a grid.
    p.setPen(QPen(QColor(60, 90, 60), 1));
    p.setBrush(QColor(180, 220, 180));
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(1.5 + 3 * i, 1.5), QPointF(1.5 + 3 * i, 13.5));
        p.drawLine(QPointF(1.5, 1.5 + 3 * i), QPointF(13.5, 1.5 + 3 * i));
    }
}

void DrawUltrasonic(QPainter& p) {
    // A transducer with sound waves.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(90, 90, 200));
    p.drawRect(QRectF(1.5, 5.5, 3, 4));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 90, 200), 1));
    // drawArc takes angles in sixteenths of a degree. A start of -60*16 with a span of 120*16
    // sweeps 120 degrees centred on the positive x axis, so the arcs open to the right. Each
    // bounding square is centred on (3, 7.5) with half-side r.
    for (int r : {3, 6, 9}) p.drawArc(QRectF(3 - r, 7.5 - r, 2 * r, 2 * r), -60 * 16, 120 * 16);
}

QIcon Draw(void (*painter)(QPainter&)) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm = Canvas(scale);
        QPainter p(&pm);
        // Antialiasing is on only at scale 2. At scale 1 the half-pixel lines are drawn without
        // blending.
        p.setRenderHint(QPainter::Antialiasing, scale > 1);
        // Scaling the painter lets each routine keep the 16 x 15 coordinates. At scale 2 the point
        // (10, 4) lands on pixel (20, 8) of the 32 x 30 pixmap.
        p.scale(scale, scale);
        painter(p);
        // The painter must finish before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

QIcon ToolbarIcon(int command) {
    switch (command) {
    case ID_FILE_NEW: return Draw(DrawNew);
    case ID_FILE_OPEN: return Draw(DrawOpen);
    case ID_FILE_SAVE: return Draw(DrawSave);
    case ID_CALCOLA: return Draw(DrawCompute);
    case ID_APP_ABOUT: return Draw(DrawAbout);
    case ID_DLG_QVEN: return Draw(DrawDistributor);
    case ID_DLG_CALDAXION: return Draw(DrawSteamHumidifier);
    case ID_DLG_RIVALUME: return Draw(DrawRack);
    case ID_DLG_VIBRALUNE: return Draw(DrawUltrasonic);
    default: return QIcon();
    }
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // size / 16.0 maps the 16-unit outline onto each pixmap: a factor of 2 at 32 pixels and 3
        // at 48.
        p.scale(size / 16.0, size / 16.0);
        p.setPen(QPen(QColor(20, 70, 140), 1));
        p.setBrush(QColor(60, 140, 220));
        QPainterPath drop;
        // The path starts at the tip (8, 1). Four cubic segments trace the right flank, the
        // bottom, the left flank and back to the tip, which makes the drop symmetric about x = 8.
        drop.moveTo(8, 1);
        drop.cubicTo(12, 6, 14, 9, 14, 11);
        drop.cubicTo(14, 14, 11, 15.5, 8, 15.5);
        drop.cubicTo(5, 15.5, 2, 14, 2, 11);
        drop.cubicTo(2, 9, 4, 6, 8, 1);
        p.drawPath(drop);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace brumora
