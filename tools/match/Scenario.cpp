/*
 * Keeps the table of named scenarios and builds the surroundings they run in. Registrars fill the
 * table during static initialisation, and RunMatchScenario later looks a name up in it and hands
 * over the remaining arguments. CScenarioMatch assembles a whole match: archives, then texts and
 * team database, then host, match objects, view and clips, each step leaning on those before it.
 * The archives and the host are installed as globals while their owner lives, so teardown
 * uninstalls them before freeing them.
 */
#include "tools/match/Scenario.h"

#include <cstring>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/StringInGame.h"
#include "src/system/VarsManager.h"
#include "tools/match/MatchView.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/Keypad.h"
#include "src/system/Paths.h"

namespace {
// Both strings are kept as bare pointers, so a registrar must be given text that lives as long as
// the program, such as literals.
struct Entry {
    const char* name;
    const char* help;
    MatchScenarioFn fn;
};
// The list is a local static because registrars in other source files may run before this file's
// own globals are constructed; the first call builds it.
std::vector<Entry>& Scenarios()
{
    static std::vector<Entry> list;
    return list;
}
}  // namespace

MatchScenarioRegistrar::MatchScenarioRegistrar(const char* name, const char* help, MatchScenarioFn fn)
{
    Scenarios().push_back({name, help, fn});
}

// Names must match exactly, and of two entries with the same name the one registered first runs.
int RunMatchScenario(const char* name, int argc, char** argv, FILE* out, FILE* err)
{
    for (const Entry& e : Scenarios())
        if (std::strcmp(e.name, name) == 0)
            return e.fn(argc, argv, out);
    std::fprintf(err, "unknown scenario \"%s\"; scenarios:\n", name);
    for (const Entry& e : Scenarios())
        std::fprintf(err, "  %-16s %s\n", e.name, e.help);
    return 2;
}

CScenarioArchives::CScenarioArchives(bool withDatabase) : m_wantDatabase(withDatabase)
{
    InitPathRoots();
    m_main = std::make_unique<CResFile>();
    // A file that fails to open is dropped at once: the null pointer is what IsOpen and
    // HasMainArchive test, and it tells the destructor there is nothing to remove.
    if (m_main->Open("res.pak"))
        m_manager.AddResFile(m_main.get(), 1);
    else
        m_main.reset();
    if (withDatabase) {
        m_db = std::make_unique<CResFile>();
        if (m_db->Open("res_db.pak"))
            m_manager.AddResFile(m_db.get(), 2);
        else
            m_db.reset();
    }
    SetGameResourceManager(&m_manager);
}

CScenarioArchives::~CScenarioArchives()
{
    SetGameResourceManager(nullptr);
    if (m_db)
        m_manager.RemoveResFile(m_db.get());
    if (m_main)
        m_manager.RemoveResFile(m_main.get());
}

void SetUpScenarioTeam(CDevice* device, CTeam* t, int side, int formation, CPlayerAnimationLibrary* library,
                       ScenarioAbilityFn ability)
{
    device->GetMatchInfo()->m_nFormation[side] = (uint16_t)formation;
    device->LoadDefaultTeamTactic(t, formation);
    t->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = CTeam::kFieldPlayers;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        _PlayerDataBase& rec = t->m_SquadPlayers[k];
        // The result is cut to a byte, so 256 would be stored as 0. Index 11 is asked for as well,
        // but the fixed 180 below replaces the answer.
        for (int a = 0; a < 14; ++a)
            rec.data[_PlayerDataBase::kAbilities + a] = (uint8_t)ability(side, k, a);
        rec.data[_PlayerDataBase::kAbilities + 11] = 180;
        DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, k == 0 ? 1 : 2);
        // Field slot k plays squad record k, so the slot passed to ability is also the record it
        // fills.
        t->m_LineUp[k].squadRecord = (uint8_t)k;
    }
    t->BackupPlayerAbility();
    t->UpdatePlayerStatisticBySubstitutions();
    t->LoadFormationInfo(formation);
    t->SetupPlayersAvailableStatus(AI_TYPE_NORMAL, 1);
    t->m_bSide = side == 0 ? 1 : 0;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = t->GetPlayer(k);
        p->SetAnimationLibrary(library);
        p->UpdateRunSpeeds();
    }
}

// The position in the table is the state number, so the order must follow PLAYER_STATE: 13 gives
// "Shoot", while -1 and 25 fall outside the 25 entries and give "?".
const char* PlayerStateName(int s)
{
    static const char* const kNames[] = {"none",     "Wait",        "TurnOn",          "RunOn",          "RunTo",
                                         "Trap",     "Inertia",     "TurnOnWithBall",  "RunToWithBall",  "DribbleSide",
                                         "Foul",     "ShortPass",   "LongPass",        "Shoot",          "SpecialDribble",
                                         "SlideTackle", "Tackle",   "GK_GuardMove",    "GK_Save",        "GK_KickOut",
                                         "GK_RunWithBall", "ThrowIn", "Placement",     "Emotion",        "WarmUp"};
    return (s >= 0 && s < (int)(sizeof kNames / sizeof kNames[0])) ? kNames[s] : "?";
}

CScenarioClips::CScenarioClips() : m_bKeyFrames(LoadKeyFrameInfo() != 0), m_source(&m_controller)
{
    m_library.Initialize(&m_source);
    m_library.InitializeReferee(&m_source);
    // The body the presenter binds first (its skeleton 0), bound the same
    // way: every clip loaded so far now, the clips loaded on demand later.
    auto body = std::make_unique<CM3DXSkinMesh>();
    // Without a loaded body that has a frame root, the library simply gets no pose body. Moving
    // the pointer into m_body keeps the mesh at the same address, so the skeleton set just before
    // stays valid.
    if (body->Load("Player0.smesh", nullptr, nullptr, 0) >= 0 && body->m_pFrameRoot) {
        body->SetupAnimationControllers(&m_controller);
        m_source.SetSkeleton(0, body->m_pFrameRoot);
        body->InitPatchFrame();
        m_body = std::move(body);
        m_library.SetPoseBody(m_body.get());
    }
}

CScenarioClips::~CScenarioClips()
{
    // The library holds a plain pointer to the body, and m_body, declared last, is destroyed
    // before the library, so the pointer is cleared first.
    m_library.SetPoseBody(nullptr);
    m_library.Release();
}

void CScenarioClips::GiveToPlayers(CTeamManager* tm)
{
    if (!tm)
        return;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = tm->GetTeam(side)->GetPlayer(i);
            if (!p)
                continue;
            p->SetAnimationLibrary(&m_library);
            p->UpdateRunSpeeds();
        }
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t)
        if (CReferee* r = tm->GetReferee((REFEREE_TYPE)t))
            r->SetAnimationLibrary(&m_library);
}

// The headless host with the match camera and, for a match with a human
// side, the user's keypad.
class CScenarioMatch::CHost : public CHeadlessMatchHost {
public:
    CHost(int frameMs, bool withKeypad) : CHeadlessMatchHost(frameMs), m_keypad(nullptr), m_bKeypad(withKeypad) {}
    CKXCamera* GetKXCamera() override { return &m_camera; }
    // Every pad but 0 gets null, and so does pad 0 without a human side, which is how Keypad()
    // comes to return null.
    CKeypad* GetKeypad(int i) override { return m_bKeypad && i == 0 ? &m_keypad : nullptr; }

private:
    CKXCamera m_camera;
    CKeypad m_keypad;
    bool m_bKeypad;
};

CScenarioMatch::CScenarioMatch(uint32_t seed, int frameMs, int home, int away, int aiType, int length, bool cup,
                               bool humanSide, int homeFormation, int awayFormation)
    : m_archives(true)
{
    StringInGame::Load(0);
    m_store = std::make_unique<CTournament>();
    m_bDatabase = m_store->LoadDBFromPak(false);
    m_host = std::make_unique<CHost>(frameMs, humanSide);
    SetMatchHost(m_host.get());
    VarsManager::createAllVars();
    // Seeding comes before the match objects are built, so random numbers drawn while building
    // them also follow from the seed.
    Math::SeedRandom(seed);
    m_ai = std::make_unique<CAIManager>();
    // Each call does one creation step; 0 means that building has finished.
    while (m_ai->InitializeAIManagerByStep(nullptr) != 0) {
    }
    m_view = std::make_unique<CMatchView>(m_ai.get());
    m_view->SetUpMatch(home, away, aiType, length, cup, humanSide, homeFormation, awayFormation);
    m_clips = std::make_unique<CScenarioClips>();
    m_clips->GiveToPlayers(m_ai->GetTeamManager());
    // The program's loading binds the presenter's player table: the replay
    // ring records those players, and the end of a replay puts back the
    // pose they had when it started.
    if (CAnimationManager* presenter = m_ai->GetAnimationManager())
        presenter->BindPlayerTable();
}

CKeypad* CScenarioMatch::Keypad() { return m_host->GetKeypad(0); }

CScenarioMatch::~CScenarioMatch()
{
    // The view was built on the match objects and goes before them; these go before the clips,
    // whose library the players and officials were given. The archives, the first member, outlast
    // this body and are closed last.
    m_view.reset();
    m_ai.reset();
    m_clips.reset();
    SetMatchHost(nullptr);
    m_host.reset();
    m_store.reset();
    StringInGame::Free();
}
