// The shot and save counters of the match statistics. A shot is counted
// once, by its shooter, when it is struck; it is on target when the ball's
// path crosses the goal line between the posts and under the bar. A save is
// a shot on target that the keeper stops (holds, parries or blocks), counted
// once for that shot; a keeper who collects a back-pass, a cross, a shot
// going wide or a loose ball makes no save, and neither does one whose
// parry still goes into his goal.
#pragma once

class CFootBall;
class CPlayer;

class CShotStatistics {
public:
    // Whether the ball's current path, from where it is now, crosses the
    // goal line at x = goalX (+-135,168) inside the goal: the crossing point
    // between the posts and under the bar.
    static bool IsPathOnTarget(const CFootBall& ball, int goalX);

    // Books the shot `shooter` has just struck (the ball's path is set):
    // his team's shots and, when the path is on target, its shots on target.
    // Nothing is booked in a shoot-out. A shot on target stays open until
    // somebody else touches the ball or the keeper saves it.
    static void BookShot(CPlayer& shooter);

    // Whether the ball the keeper is about to touch is the opponents' open
    // shot on target, untouched since it was struck. Asked before the touch.
    static bool IsOpenShotOnTarget(const CPlayer& keeper);

    // After the keeper's touch of an open shot on target (`wasShot` from
    // IsOpenShotOnTarget): closes the shot and books his save, unless the
    // ball he let go still goes into his goal; then the shot stays open on
    // the new path, for a later save or the goal.
    static void BookSave(CPlayer& keeper, bool wasShot);
};
