// The companion's widgets: the image cache, the painted toggles with their
// count badge, the fixed-rectangle layout and the drag run-out.
#include <gtest/gtest.h>

#include <QGraphicsWidget>
#include <QImage>
#include <QPainter>

#include "companion/CompanionWidgets.h"
#include "tests/companion/CompanionTestSupport.h"

namespace {

TEST(CompanionImages, CacheGivesTheImagesAtTheirSizes)
{
    CompanionTestApp();
    ResManager* res = ResManager::getInstance();
    // An index past the table, here 30, -1 or 1 << 30, gives a null pointer. Index 21 is within
    // range but gives an object whose image is null, so callers have to tell the two apart.
    EXPECT_EQ(res->loadImage(30), nullptr);
    EXPECT_EQ(res->loadImage(-1), nullptr);
    EXPECT_EQ(res->loadImage(1 << 30), nullptr);
    ASSERT_NE(res->loadImage(21), nullptr);
    EXPECT_TRUE(res->loadImage(21)->isNull());
    const struct {
        int index, w, h;
    } sizes[] = {{0, 31, 30}, {3, 62, 35}, {4, 59, 33}, {7, 32, 20}, {11, 30, 26}, {12, 40, 25}, {13, 30, 30},
                 {14, 32, 22}, {17, 31, 31}, {19, 39, 30}, {24, 76, 70}, {25, 14, 13}, {27, 76, 70}, {29, 80, 35}};
    for (const auto& s : sizes) {
        QImage* img = res->loadImage(s.index);
        ASSERT_NE(img, nullptr) << s.index;
        EXPECT_EQ(img->size(), QSize(s.w, s.h)) << k_imgName[s.index];
    }
    // Asked again, the same object.
    EXPECT_EQ(res->loadImage(13), res->loadImage(13));
    ResManager::deleteInstance();
}

// Paints the widget straight into an image, without a scene, so paint() has to cope with null
// option and widget pointers. The widget must have been resized first, as its size becomes the
// image's. On the black ground, untouched pixels count as neither red nor white.
QImage Render(QGraphicsWidget& w)
{
    QImage img(w.size().toSize(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    w.paint(&p, nullptr, nullptr);
    return img;
}

int RedPixels(const QImage& img, const QRect& r)
{
    int n = 0;
    // QRect's right() and bottom() are the last column and row inside it, hence <=. The badge
    // rectangle (58, 0, 32, 20) covers x 58 to 89 and y 0 to 19, 640 pixels.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += (c.red() > 150 && c.green() < 90 && c.blue() < 90) ? 1 : 0;
        }
    return n;
}

TEST(CompanionToggles, BadgeAtTheTopRightOnlyWithACount)
{
    CompanionTestApp();
    EXPECT_EQ(ToggleButton::centredAt(QSize(76, 70)), QPoint(7, 0));
    // Centring is within 90 by 70: (90 - 76) / 2 = 7, while the halves 29.5 and 19.5 of the 31 by
    // 31 image come out as 30 and 20.
    EXPECT_EQ(ToggleButton::centredAt(QSize(31, 31)), QPoint(30, 20));
    EXPECT_EQ(ToggleButton::badgeRect(32), QRect(58, 0, 32, 20));

    ToggleButton t(14);
    t.resize(90, 70);
    EXPECT_TRUE(t.isCheckable());
    const QRect badge = ToggleButton::badgeRect(32);
    t.m_count = 0;
    EXPECT_EQ(RedPixels(Render(t), badge), 0);
    t.m_count = 12;
    const QImage shown = Render(t);
    EXPECT_GT(RedPixels(shown, badge), 200);
    // The badge starts at x 58, so the icon's left part must add no red of its own; otherwise the
    // count above would prove nothing.
    EXPECT_EQ(RedPixels(shown, QRect(0, 0, 50, 70)), 0);
    // The number is drawn on the badge in white.
    int white = 0;
    // The inset leaves x 64 to 83 and y 3 to 16, which keeps the badge's edge out of the count.
    // Pure red has a lightness of about 127, well under 200.
    for (int y = badge.top() + 3; y < badge.bottom() - 2; ++y)
        for (int x = badge.left() + 6; x < badge.right() - 5; ++x)
            white += shown.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    EXPECT_GT(white, 5);
    ResManager::deleteInstance();
}

TEST(CompanionToggles, CaptionsByIcon)
{
    CompanionTestApp();
    // The language index is a global shared by all tests, so it is put back to 0 at the end. The
    // EXPECT checks don't abort, so a failed one still reaches that line.
    g_languageIdx = 2;
    const struct {
        int icon;
        const char* caption;
    } cases[] = {{11, "Freunde"}, {12, "Spiele"}, {13, "Home"}, {14, "Inbox"}, {7, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ToggleButton(c.icon).caption(), QString::fromLatin1(c.caption)) << c.icon;
    // The octal escape ends after three digits; a hexadecimal one would swallow the following c as
    // another digit.
    EXPECT_EQ(SelectButton(4, 5, 1).caption(), QString::fromLatin1("Zur\374ck"));
    EXPECT_EQ(SelectButton(28, 29, 0).caption(), "Bearbeiten");
    EXPECT_EQ(SelectButton(3, 6, -1).caption(), "");
    g_languageIdx = 0;
}

TEST(CompanionLayout, ItemsKeepTheirRectangles)
{
    CompanionTestApp();
    QGraphicsWidget owner;
    TwLayout layout(&owner);
    MyLayoutPolicy policy(&layout);
    // As stack children declared after owner, a and b are destroyed before it and detach
    // themselves. In the other order owner's destructor would try to delete them.
    QGraphicsWidget a(&owner), b(&owner);
    policy.addItemAtGeometry(&a, QRectF(64, 0, 352, 58));
    policy.addItemAtGeometry(&b, QRectF(0, 60, 480, 664));
    policy.relayout();
    EXPECT_EQ(a.geometry(), QRectF(64, 0, 352, 58));
    EXPECT_EQ(b.geometry(), QRectF(0, 60, 480, 664));
    EXPECT_EQ(policy.count(), 2);
    policy.setContentsMargins(5, 6, 25, 36);
    // The hint is the difference of opposite margins, 25 - 5 = 20 and 36 - 6 = 30, not their sum,
    // and the items' rectangles play no part.
    EXPECT_EQ(policy.sizeHint(Qt::PreferredSize), QSizeF(20, 30));
    EXPECT_EQ(policy.sizeHint(Qt::MinimumSize), QSizeF(20, 30));
}

TEST(CompanionDrag, SmallMovesAreATapAndDragsRunOut)
{
    int sx = 0, sy = 0;
    // Moves inside the 59 by 59 square never scroll; the release is a click.
    KineticDrag tap;
    tap.press(100, 100);
    // 129 and 71 lie 29 away from the press at 100, the furthest a tap may move: 29 + 1 + 29 = 59.
    EXPECT_FALSE(tap.move(129, 71, sx, sy));
    EXPECT_FALSE(tap.move(71, 129, sx, sy));
    EXPECT_FALSE(tap.release());

    // A drag upwards: scroll by the opposite of each step, smooth the speed.
    KineticDrag drag;
    drag.press(100, 400);
    ASSERT_TRUE(drag.move(100, 360, sx, sy));
    EXPECT_EQ(sy, 40);
    EXPECT_EQ(drag.accel_y, 3 * (-40) / 4);
    ASSERT_TRUE(drag.move(100, 300, sx, sy));
    EXPECT_EQ(sy, 60);
    // The new speed is three quarters of step plus old speed: 3 * (-60 - 30) / 4 = -67.5,
    // truncated to -67.
    EXPECT_EQ(drag.accel_y, 3 * (-60 + -30) / 4);
    ASSERT_TRUE(drag.release());
    std::vector<int> steps;
    while (drag.tick(sx, sy))
        steps.push_back(sy);
    // The tick that returns false still sets a last step, which the loop does not store.
    steps.push_back(sy);
    // -67 decays by 8/10 per tick, truncating, until 0: at most 20 ticks.
    int v = -67;
    for (size_t k = 0; k < steps.size(); ++k) {
        // Truncation towards zero is what ends the series: -67, -53, -42 and so on to -1, then -8
        // / 10 = 0 at the fifteenth step. Rounding down would stay at -1.
        v = 8 * v / 10;
        EXPECT_EQ(steps[k], -v) << k;
    }
    EXPECT_EQ(v, 0);
    EXPECT_LE(steps.size(), 20u);
    EXPECT_EQ(drag.scrollCount, 0);

    // A fast drag stops after the twentieth tick.
    KineticDrag fast;
    fast.press(0, 0);
    fast.move(0, 30000, sx, sy);
    fast.move(0, 60000, sx, sy);
    ASSERT_TRUE(fast.release());
    // Starts at 1 to count the tick that returns false. The speed after two steps of 30000 is
    // 39375, still in the hundreds after twenty decays, so the tick limit ends the run.
    int ticks = 1;
    while (fast.tick(sx, sy))
        ++ticks;
    EXPECT_EQ(ticks, 20);

    // A smoothed speed of 1 stops at the first tick.
    KineticDrag slow;
    slow.press(0, 0);
    slow.move(0, 40, sx, sy);
    // The move of 40 makes this a drag, so release() returns true; the speeds are then
    // overwritten, and 8 * 1 / 10 is 0 in both directions.
    slow.accel_y = 1;
    slow.accel_x = -1;
    ASSERT_TRUE(slow.release());
    EXPECT_FALSE(slow.tick(sx, sy));
    EXPECT_EQ(sy, 0);
}

}  // namespace
