// Test steering of the real program, read from the environment: taps on
// the window and screenshots of it, each after the n-th finished page load
// (TOLVANE_COMPANION_TAPS="n:x,y;..." and TOLVANE_COMPANION_SHOTS="n=path;...",
// window coordinates). Unset, nothing happens.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

namespace zorvu {

struct DebugTap {
    int afterLoad = 0;
    QPoint point;
};
struct DebugShot {
    int afterLoad = 0;
    QString path;
};

// False (and nothing parsed) for a malformed text.
bool ParseDebugTaps(const QString& text, QList<DebugTap>& out);
bool ParseDebugShots(const QString& text, QList<DebugShot>& out);

class DebugSteering;
// Starts the steering for the window's page when the variables are set.
void StartDebugSteering();

}  // namespace zorvu
