// Draws the companion's button images (the sizes the page layout relies on)
// into PNG files and writes the resource list that compiles them into the
// program: make_companion_art <output folder>.
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// One image to draw. The name selects the drawing in Draw() and also becomes the file name, so
// renaming an entry affects both; a width of 0 marks an entry without an image.
struct Art {
    const char* name;
    int w, h;
};

// Index order of the image cache; "loading_but" has no image.
const Art kArt[] = {
    {"add", 31, 30},          {"add_new", 31, 30},       {"add_on", 31, 30},
    {"back", 62, 35},         {"back_button", 59, 33},   {"back_button_on", 59, 33},
    {"back_on", 62, 35},      {"badge3", 32, 20},        {"badge3_blue", 32, 20},
    {"close_but", 45, 30},    {"close_but_on", 45, 30},  {"friends", 30, 26},
    {"games", 40, 25},        {"home", 30, 30},          {"inbox", 32, 22},
    {"inbox_new_msg", 31, 30}, {"inbox_new_msg_on", 31, 30}, {"info", 31, 31},
    {"info_on", 31, 31},      {"interact_new", 39, 30},  {"interact_new_on", 39, 30},
    {"loading_but", 0, 0},    {"recommend", 39, 30},     {"recommend_on", 39, 30},
    {"selected", 76, 70},     {"selected_check", 14, 13}, {"send_butt", 72, 30},
    {"unselected", 76, 70},   {"button", 80, 35},        {"button_on", 80, 35},
};

// The underscore matters: "button" and "back_button" also end in "on" but are normal states, while
// "button_on" is pressed.
bool Pressed(const QString& n) { return n.endsWith("_on"); }

// Pressing turns the gradient over, dark at the top and lighter below, so the plate looks sunken.
// darker(130) divides the brightness by 1.3, taking the default top colour from 160 in blue to
// about 123.
void Plate(QPainter& p, const QRectF& r, bool pressed, QColor top = QColor(86, 132, 160), QColor bottom = QColor(34, 62, 82))
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pressed ? bottom : top);
    g.setColorAt(1, pressed ? top.darker(130) : bottom);
    p.setBrush(g);
    p.setPen(QPen(QColor(12, 22, 30), 1));
    // The pen is 1 wide and centred on the path, so the half pixel inset keeps the outline inside
    // the image: on a 31 wide plate it runs from 0.5 to 30.5.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// Picks the drawing by name; the first matching branch wins, and a name that matches none leaves
// the image transparent. Many coordinates are fixed numbers fitted to the sizes in kArt, so a
// changed size needs its branch checked too.
void Draw(QPainter& p, const QString& n, int w, int h)
{
    const QRectF r(0, 0, w, h);
    const bool on = Pressed(n);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen white(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (n.startsWith("add")) {
        Plate(p, r, on, n == "add_new" ? QColor(96, 170, 96) : QColor(86, 132, 160));
        p.setPen(white);
        p.drawLine(QPointF(w / 2.0, 7), QPointF(w / 2.0, h - 7));
        p.drawLine(QPointF(8, h / 2.0), QPointF(w - 8, h / 2.0));
    } else if (n == "back" || n == "back_on") {
        // The test above compares whole names because a "back" prefix would also catch
        // back_button, which gets a blank plate in the next branch.
        Plate(p, r, on, QColor(190, 90, 50), QColor(120, 40, 20));
        p.setPen(white);
        p.drawPolyline(QPolygonF({QPointF(22, 9), QPointF(12, h / 2.0), QPointF(22, h - 9)}));
        p.drawLine(QPointF(12, h / 2.0), QPointF(w - 12, h / 2.0));
    } else if (n.startsWith("back_button") || n.startsWith("button") || n.startsWith("send_butt") ||
               n.startsWith("close_but")) {
        Plate(p, r, on);
    } else if (n.startsWith("badge3")) {
        p.setBrush(n.endsWith("blue") ? QColor(40, 110, 220) : QColor(214, 30, 30));
        p.setPen(QPen(Qt::white, 1.5));
        // The radius is half the inset height, which makes the ends full half circles: a height of
        // 20 leaves 18 after the inset, and 20 / 2 - 1 is 9.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), h / 2.0 - 1, h / 2.0 - 1);
    } else if (n == "friends") {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 2, 10, 10));
        p.drawEllipse(QRectF(16, 2, 10, 10));
        p.drawRoundedRect(QRectF(0, 14, 14, 12), 5, 5);
        p.drawRoundedRect(QRectF(14, 14, 16, 12), 5, 5);
    } else if (n == "games") {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1, 3, w - 2, h - 6), 9, 9);
        p.setBrush(QColor(40, 60, 80));
        // The two bars cross at (12.5, 12.5) to form the direction pad. They are painted after the
        // white body, which would otherwise cover them.
        p.drawRect(QRectF(8, 11, 9, 3));
        p.drawRect(QRectF(11, 8, 3, 9));
        p.drawEllipse(QRectF(26, 8, 4, 4));
        p.drawEllipse(QRectF(31, 13, 4, 4));
    } else if (n == "home") {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(15, 1), QPointF(29, 14), QPointF(1, 14)}));
        p.drawRect(QRectF(5, 14, 20, 15));
        p.setBrush(QColor(40, 60, 80));
        p.drawRect(QRectF(12, 19, 6, 10));
    } else if (n == "inbox" || n.startsWith("inbox_new_msg")) {
        QRectF e = r;
        if (n != "inbox") {
            Plate(p, r, on);
            // The envelope shrinks to leave a plate border: on 31 by 30 it becomes 21 by 16 at (5,
            // 7), while the plain inbox fills its image.
            e = r.adjusted(5, 7, -5, -7);
        }
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(40, 60, 80), 1.5));
        p.drawRect(e.adjusted(1, 1, -1, -1));
        p.drawPolyline(QPolygonF({e.topLeft() + QPointF(1, 1), QPointF(e.center().x(), e.center().y() + 2),
                                  e.topRight() + QPointF(-1, 1)}));
    } else if (n.startsWith("info")) {
        // There is no plate here, so the darker disc alone shows the pressed state.
        p.setBrush(on ? QColor(40, 90, 150) : QColor(70, 130, 200));
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(w / 2.0 - 2, 7, 4, 4));
        p.drawRect(QRectF(w / 2.0 - 2, 13, 4, 11));
    } else if (n.startsWith("interact_new")) {
        Plate(p, r, on);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(7, 6, w - 14, h - 14), 5, 5);
        // The tail starts at h - 9, one pixel above the bubble's lower edge at h - 8, so no gap
        // shows between them.
        p.drawPolygon(QPolygonF({QPointF(12, h - 9), QPointF(12, h - 3), QPointF(19, h - 9)}));
    } else if (n.startsWith("recommend")) {
        Plate(p, r, on);
        QPolygonF star;
        for (int k = 0; k < 10; ++k) {
            // The angle starts at minus a quarter turn, which points up because y grows downwards,
            // and steps by 36 degrees. Even points lie at radius 11 and odd ones at 5, giving five
            // tips; on 39 by 30 the first is at about (19.5, 5).
            const double a = -1.5708 + k * 0.6283;
            const double rad = k % 2 ? 5.0 : 11.0;
            star << QPointF(w / 2.0 + rad * std::cos(a), h / 2.0 + 1 + rad * std::sin(a));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 214, 60));
        p.drawPolygon(star);
    } else if (n == "selected" || n == "unselected") {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, n == "selected" ? QColor(70, 120, 150) : QColor(48, 52, 58));
        g.setColorAt(1, n == "selected" ? QColor(30, 60, 80) : QColor(20, 22, 26));
        p.setPen(QPen(QColor(90, 100, 110), 1));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    } else if (n == "selected_check") {
        p.setPen(QPen(QColor(60, 200, 60), 2.5));
        p.drawPolyline(QPolygonF({QPointF(1, 7), QPointF(5, 11), QPointF(13, 1)}));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_companion_art <output folder>\n");
        // Status 2 means wrong arguments and 1 a file that could not be written, so a build step
        // can tell them apart.
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QFile qrc(out + "/companion_art.qrc");
    // Opening does not create the folder, so a missing output folder ends the run here.
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream list(&qrc);
    // File entries are relative to the .qrc, which is why the images are saved beside it. With
    // this prefix add.png is reached as :/button/res/add.png.
    list << "<RCC>\n  <qresource prefix=\"/button/res\">\n";
    for (const Art& a : kArt) {
        // A QImage of size 0 is null and cannot be saved, so without this skip the entry would end
        // the run with status 1.
        if (a.w == 0)
            continue;
        QImage img(a.w, a.h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialized pixels, so it must be cleared before painting; the area
        // outside the rounded shapes stays transparent.
        img.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&img);
            Draw(p, QString::fromLatin1(a.name), a.w, a.h);
        }
        const QString file = QString::fromLatin1(a.name) + ".png";
        if (!img.save(out + "/" + file, "PNG"))
            return 1;
        list << "    <file>" << file << "</file>\n";
    }
    // The stream is declared after the file and so destroyed first, which flushes the buffered
    // text while the file is still open.
    list << "  </qresource>\n</RCC>\n";
    return 0;
}
