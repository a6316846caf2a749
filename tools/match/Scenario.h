// Scripted scenarios of the match runner: small set-ups that drive one part
// of the match (the ball from a table of kicks, a scripted ball sent out of
// play, a scripted order to one player ...) and print what happens, so that a
// person can watch that part without a screen.
//   tolvane_match --scenario NAME [--seed N] [args...]
// Each scenario registers itself from its own source file:
//   static MatchScenarioRegistrar reg("ball-test", "kicks from a table", RunBallTest);
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/ResFile.h"

class CDevice;
class CKeypad;
class CPlayerAnimationLibrary;
class CTeam;
class CTeamManager;
class CAIManager;
class CMatchView;
class CTournament;

// Runs the scenario with the arguments that follow its name; returns the exit code.
using MatchScenarioFn = int (*)(int argc, char** argv, FILE* out);

struct MatchScenarioRegistrar {
    MatchScenarioRegistrar(const char* name, const char* help, MatchScenarioFn fn);
};

// Finds and runs scenario name; returns 2 (with the list on err) when unknown.
int RunMatchScenario(const char* name, int argc, char** argv, FILE* out, FILE* err);

// The sample data's "res.pak" (form.bin, ai.bin, formationtactic.bin ...),
// and with withDatabase the database archive "res_db.pak" too, opened from
// the data folder (TOLVANE_DATA_DIR) and installed as the game's archives for
// the lifetime of the object; without them the match data stay empty.
class CScenarioArchives {
public:
    explicit CScenarioArchives(bool withDatabase = false);
    ~CScenarioArchives();
    CScenarioArchives(const CScenarioArchives&) = delete;
    CScenarioArchives& operator=(const CScenarioArchives&) = delete;
    // Every archive asked for is open.
    bool IsOpen() const { return m_main != nullptr && (!m_wantDatabase || m_db != nullptr); }
    bool HasMainArchive() const { return m_main != nullptr; }
    bool HasDatabase() const { return m_db != nullptr; }

private:
    CResourceManager m_manager;
    std::unique_ptr<CResFile> m_main;
    std::unique_ptr<CResFile> m_db;
    bool m_wantDatabase;
};

// The players' clips as the presenter gives them in the game: the key-frame
// table of the sample data and a clip library over one animation controller,
// with the presenter's first player body bound to it (no drawing device), so
// that the logic's questions about where a foot or a hand is in the current
// clip get the answers they get in the game.
class CScenarioClips {
public:
    CScenarioClips();
    ~CScenarioClips();
    CScenarioClips(const CScenarioClips&) = delete;
    CScenarioClips& operator=(const CScenarioClips&) = delete;
    // The key-frame table was read (without it no kick can be played).
    bool HasKeyFrames() const { return m_bKeyFrames; }
    CPlayerAnimationLibrary* Library() { return &m_library; }
    // Every player of both sides draws his clips from the library and has
    // his run speeds; the officials draw theirs from it too.
    void GiveToPlayers(CTeamManager* tm);

private:
    bool m_bKeyFrames;
    CM3DXAnimationController m_controller;
    CControllerClipSource m_source;
    CPlayerAnimationLibrary m_library;
    std::unique_ptr<CM3DXSkinMesh> m_body;
};

// A computer-against-computer match set up as the game sets one up: the
// sample data's archives (database included), the English texts, the team
// database, a headless host with the match camera at a fixed frame, the
// tuning variables, the seeded random numbers, the match objects built in
// their creation steps, both teams from the database (unset ids: the
// defaults) and the players' and officials' clips. Everything is released
// in the reverse order. A cup match goes to extra time and a shoot-out when
// level. With humanSide the user plays the home side through pad 0, whose
// keypad is Keypad() (nothing pressed unless a scenario presses it).
class CScenarioMatch {
public:
    CScenarioMatch(uint32_t seed, int frameMs, int home = -1, int away = -1, int aiType = 0, int length = 0,
                   bool cup = false, bool humanSide = false, int homeFormation = -1, int awayFormation = -1);
    ~CScenarioMatch();
    CScenarioMatch(const CScenarioMatch&) = delete;
    CScenarioMatch& operator=(const CScenarioMatch&) = delete;

    CAIManager* AI() { return m_ai.get(); }
    CMatchView& View() { return *m_view; }
    // The keypad of pad 0 in a match with a human side, else null.
    CKeypad* Keypad();
    bool HasMainArchive() const { return m_archives.HasMainArchive(); }
    bool HasDatabase() const { return m_archives.HasDatabase() && m_bDatabase; }
    bool HasKeyFrames() const { return m_clips->HasKeyFrames(); }

private:
    class CHost;
    CScenarioArchives m_archives;
    std::unique_ptr<CTournament> m_store;
    bool m_bDatabase = false;
    std::unique_ptr<CHost> m_host;
    std::unique_ptr<CAIManager> m_ai;
    std::unique_ptr<CMatchView> m_view;
    std::unique_ptr<CScenarioClips> m_clips;
};

// Ability byte `index` (0-13) of the player in field slot `slot` of team `side`.
using ScenarioAbilityFn = int (*)(int side, int slot, int index);

// Gives team t (side 0 or 1) eleven players with the abilities `ability`
// gives (speed byte 11 at 180), a goalkeeper in slot 0 and outfield players
// after him, on the device's default tactic of `formation`; side 0 attacks
// +x. Every player draws his clips from `library` and has his run speeds.
void SetUpScenarioTeam(CDevice* device, CTeam* t, int side, int formation, CPlayerAnimationLibrary* library,
                       ScenarioAbilityFn ability);

// The name of player state s (PLAYER_STATE 1-24; "none" for 0, "?" beyond).
const char* PlayerStateName(int s);
