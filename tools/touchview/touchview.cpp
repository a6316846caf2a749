// Draws the touch rectangles of one screen over a screenshot, so a person can
// see that the touches land on the drawn items.
//   tolvane_touchview <touch_320_480.db> <screenshot.png|.ppm> <list id> <out.png> [variant]
// Each rectangle is outlined in a colour of its touch type and labelled with
// "type/value"; a corrupt layout file is reported and nothing is drawn.
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s <touch_320_480.db> <screenshot> <list id 0-140> <out.png> [variant 0-2]\n",
                argv[0]);
        return 2;
    }
    // Text drawing needs an application object; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int list = std::atoi(argv[3]);
    const int variant = argc > 5 ? std::atoi(argv[5]) : 0;
    if (list < 0 || list >= TouchLayoutFile::kLists || variant < 0 || variant >= TouchLayoutFile::kVariants) {
        fprintf(stderr, "list id must be 0-140 and variant 0-2\n");
        return 2;
    }
    QFile f(argv[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The whole table of full lists is below 500 KB.
    const QByteArray bytes = f.read(1 << 20);
    TouchLayoutFile::Table table;
    if (!TouchLayoutFile::Read((const uint8_t*)bytes.constData(), (size_t)bytes.size(), table)) {
        fprintf(stderr, "%s: corrupt layout (a count outside 0-80 or records cut short)\n", argv[1]);
        return 1;
    }
    QImage shot(argv[2]);
    if (shot.isNull()) {
        fprintf(stderr, "cannot read the screenshot %s\n", argv[2]);
        return 1;
    }
    QImage out = shot.convertToFormat(QImage::Format_ARGB32);
    // Rectangles are in the game's 854 x 480 landscape screen.
    const double sx = out.width() / 854.0, sy = out.height() / 480.0;
    static const QColor kTypeColours[11] = {Qt::red,     Qt::cyan,   Qt::cyan,  Qt::magenta, Qt::magenta, Qt::green,
                                           Qt::yellow, Qt::blue,   Qt::blue,  QColor(255, 128, 0), Qt::white};
    QPainter p(&out);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const std::vector<TouchLayoutFile::Rect>& rects = table[list * TouchLayoutFile::kVariants + variant];
    for (size_t i = 0; i < rects.size(); ++i) {
        const TouchLayoutFile::Rect& r = rects[i];
        const QColor c = (r.type >= 0 && r.type <= 10) ? kTypeColours[r.type] : QColor(Qt::gray);
        QRectF box(r.x * sx, r.y * sy, r.width * sx, r.height * sy);
        QColor fill = c;
        fill.setAlpha(60);
        p.fillRect(box, fill);
        p.setPen(QPen(c, 2));
        p.drawRect(box);
        p.drawText(box.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   QString("#%1 %2/%3").arg(i).arg(r.type).arg(r.value));
    }
    p.end();
    if (!out.save(argv[4])) {
        fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    printf("%zu rectangles of list %d variant %d drawn into %s\n", rects.size(), list, variant, argv[4]);
    return 0;
}
