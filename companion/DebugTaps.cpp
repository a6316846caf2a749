/*
 * Replays taps and saves window pictures at chosen page loads, as listed in two environment
 * variables. Both texts are parsed completely before anything starts; then one handler counts
 * finished loads and sets a timer for each entry whose number matches. Taps go to the window's
 * viewport as ordinary mouse events, so the widgets handle them like real clicks.
 */
#include "companion/DebugTaps.h"

#include <QApplication>
#include <QGraphicsWebView>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "companion/CompanionWidgets.h"
#include "companion/ZorvuPage.h"

namespace zorvu {

// "2:100,50;3:10,20" taps (100, 50) after the second load and (10, 20) after the third. One bad
// item fails the whole text and leaves out untouched; an empty text succeeds with no taps.
bool ParseDebugTaps(const QString& text, QList<DebugTap>& out)
{
    QList<DebugTap> taps;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList a = item.split(QLatin1Char(':'));
        const QStringList p = a.value(1).split(QLatin1Char(','));
        bool ok1 = false, ok2 = false, ok3 = false;
        DebugTap t;
        t.afterLoad = a.value(0).toInt(&ok1);
        t.point = QPoint(p.value(0).toInt(&ok2), p.value(1).toInt(&ok3));
        if (a.size() != 2 || p.size() != 2 || !ok1 || !ok2 || !ok3)
            return false;
        taps << t;
    }
    out = taps;
    return true;
}

bool ParseDebugShots(const QString& text, QList<DebugShot>& out)
{
    QList<DebugShot> shots;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a path may contain more of them, but no semicolon.
        const int eq = item.indexOf(QLatin1Char('='));
        bool ok = false;
        DebugShot s;
        s.afterLoad = item.left(eq).toInt(&ok);
        s.path = item.mid(eq + 1);
        if (eq < 0 || !ok || s.path.isEmpty())
            return false;
        shots << s;
    }
    out = shots;
    return true;
}

namespace {

void Tap(const QPoint& p)
{
    TwApplicationWindow* w = twWindow();
    if (!w)
        return;
    QWidget* vp = w->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    // No button is held any more after a release, hence NoButton for the held state.
    QMouseEvent release(QEvent::MouseButtonRelease, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
    std::printf("zorvu: tap %d,%d\n", p.x(), p.y());
    std::fflush(stdout);
}

}  // namespace

void StartDebugSteering()
{
    QList<DebugTap> taps;
    QList<DebugShot> shots;
    const QString tapText = qEnvironmentVariable("TOLVANE_COMPANION_TAPS");
    const QString shotText = qEnvironmentVariable("TOLVANE_COMPANION_SHOTS");
    if (!ParseDebugTaps(tapText, taps) || !ParseDebugShots(shotText, shots)) {
        std::fprintf(stderr, "zorvu: TOLVANE_COMPANION_TAPS or TOLVANE_COMPANION_SHOTS is malformed\n");
        return;
    }
    // The page must already exist when this is called, or nothing is connected.
    if ((taps.isEmpty() && shots.isEmpty()) || !g_zorvuPage)
        return;
    // Shared because the handler outlives this function and must keep its count between loads.
    auto loads = std::make_shared<int>(0);
    QObject::connect(g_zorvuPage->webView(), &QGraphicsWebView::loadFinished, g_zorvuPage, [loads, taps, shots] {
        const int n = ++*loads;
        // Shots first, after the page has been painted; taps after them.
        for (const DebugShot& s : shots) {
            if (s.afterLoad == n) {
                const QString path = s.path;
                QTimer::singleShot(400, [path] {
                    if (TwApplicationWindow* w = twWindow()) {
                        const bool ok = w->grab().save(path, "PNG");
                        std::printf("zorvu: shot %s %s\n", ok ? "saved" : "failed", qPrintable(path));
                        std::fflush(stdout);
                    }
                });
            }
        }
        for (const DebugTap& t : taps) {
            if (t.afterLoad == n) {
                const QPoint p = t.point;
                // At 800 ms against 400, a tap comes after the picture asked for at the same load.
                QTimer::singleShot(800, [p] { Tap(p); });
            }
        }
    });
}

}  // namespace zorvu
