// Shared pieces of the companion's tests: one application object per test
// program (offscreen unless a display is given) and a wait that keeps the
// event loop running until a condition holds or a limit far above its normal
// time has passed.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "companion/CompanionGlobals.h"

inline QApplication* CompanionTestApp()
{
    static QApplication* app = [] {
        if (!std::getenv("DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "companion_test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return app;
}

// Runs the event loop until `done` holds; false when `limitMs` passed first.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The run-wide values back at their start.
inline void ResetCompanionGlobals()
{
    g_GGI = 0;
    g_languageIdx = 0;
    g_trophyIdx = 0;
    is_Send_Resume = false;
    onTwitterPage = false;
    onErrorPage = false;
    shouldNotify = true;
}
