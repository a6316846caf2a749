// The stadium of one match (or of the stadium viewer): for a stadium number,
// a weather and a time of day it loads the stadium's meshes and textures once
// and, every frame, draws the static scene around the players: sky, pitch
// ground with its light map, pitch markings, crowd stands, the stadium
// structure, advertising boards or goal cages and giant screens; it also
// gives the weather particles and the walk-out fireworks their turn.
//
// Stadiums 0-16. A new stadium is assembled from mesh parts named by letter
// ("stadium\\stadium_NN_X.mesh", or "mea\\" for stadiums 3 and 4) with a
// baked light map; an old one (8 and 12) is a single mesh chosen by weather
// and time of day and shows goal cages instead of boards. A number outside
// 0-16 counts as an old stadium and never indexes a per-stadium table.
//
// Units: scene units of the 3D device (4,096 render units each; 160 render
// units to the metre). The goal lines lie at x = +-8,448 render units, the
// touch lines at z = +-5,376.
//
// Code: PlayGround.cpp (set-up, draw steps, structure, boards, release),
// PlayGroundSky.cpp (sky box, fog, floodlight set-up), PlayGroundGround.cpp
// (grass tile, light-map coordinates, tiling, ground), PlayGroundLines.cpp
// (pitch markings and technical areas); the crowd and giant screens live in
// PlayGroundCrowd.cpp / PlayGroundScreens.cpp (members in PlayGroundCrowd.inc).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXVector.h"
#include "src/game/scene/WeatherCaster.h"

class CM3DTextureManager;
class CM3DTexture2;
class CKXCamera;
class CGame;

// Weather kinds (WEATHERPARTIAL_TYPE comes with the weather caster).
enum : int32_t { WEATHER_FINE = 0, WEATHER_RAIN = 1, WEATHER_SNOW = 2 };
typedef int32_t DAYNIGHT_TYPE;
enum : int32_t { DAYNIGHT_DAY = 0, DAYNIGHT_NIGHT = 1 };

// Stadium feature predicates (stadium number in, false outside 0-16 except
// where every number qualifies).
bool gStadiumIsNew(int n);
bool gStadiumHasMesh_C(int n);
bool gStadiumHasMesh_D(int n);
bool gStadiumHasMesh_E(int n);
bool gStadiumHasMesh_F(int n);
bool gStadiumHasMesh_G(int n);  // also needs the performance switch "Adverts"
bool gStadiumHasMesh_O(int n);
bool gStadiumHasMesh_P(int n);
bool gStadiumHasBigScreens(int n);
bool gStadiumHasAudience(int n);
bool gStadiumHasHighestAudience(int n);
// The crowd tier letters (J-N) a stadium loads, in order; empty without crowd.
const char* gStadiumAudienceTiers(int n);

// The program's current pitch texture: the stadium's grass tile, replaced
// together with it when the tuning editor picks another tile.
extern CM3DTexture2* g_pPGTexture;

// Where the stadium takes its files from. The default reads them through the
// resource loader; tests install a recording one.
class IPlayGroundFiles {
public:
    virtual ~IPlayGroundFiles() {}
    // A mesh whose subsets take their textures from the manager by name.
    virtual void LoadMesh(CM3DXMesh& mesh, const char* name, CM3DDevice2* device, CM3DTextureManager* textures,
                          bool flag);
    // A mesh whose every subset is drawn with one texture.
    virtual void LoadMesh(CM3DXMesh& mesh, const char* name, CM3DDevice2* device, CM3DTexture2* texture);
    virtual std::unique_ptr<CM3DTexture2> LoadTexture(const char* name, int minFilter, int magFilter,
                                                      int mipmapMethod);
    // The instance used when none is installed.
    static IPlayGroundFiles& Default();
};

// Fog of stadium 16 for one frame (what SetupFog hands to GL).
struct PlayGroundFog {
    bool enabled = false;  // false also when fog is switched off in the camera modes 2, 8, 9
    bool set = false;      // false: the parameters below were not set at all
    float density = 0.0f, start = 0.0f, end = 0.0f;
    unsigned mode = 0;     // GL_LINEAR, GL_EXP or GL_EXP2
    int colour[4] = {0, 0, 0, 0};  // 16.16 fixed point RGBA
};

class CPlayGround {
public:
    enum { kStadiumCount = 17 };
    // Tuning variables read by the stadium.
    enum {
        kVarStadiumFilterNear = 28,
        kVarStadiumFilterFar = 29,
        kVarLmFilterNear = 30,
        kVarLmFilterFar = 31,
        kVarGiantScreen = 33,
        kVarBenchOffX = 35,
        kVarSkyRotSpeed = 38,
        kVarFastMode = 39,
        kVarGroundAmbient = 59,
        kVarGroundFilterNear = 60,
        kVarGroundFilterFar = 61,
        kVarGroundTexId = 62,
        kVarTilingRatio = 63,
        kVarLinesActive = 64,
        kVarFogDebugActive = 331,
        kVarFogActive = 332,
        kVarFogR = 333,
        kVarFogG = 334,
        kVarFogB = 335,
        kVarFog1Mode = 336,
        kVarFog1Density = 337,
        kVarFog1Start = 338,
        kVarFog1End = 339,
        kVarFog2Mode = 340,
        kVarFog2Density = 341,
        kVarFog2Start = 342,
        kVarFog2End = 343,
        kVarPerfStadium = 457,
        kVarPerfAudience = 458,
        kVarPerfAdverts = 459,
        kVarPerfLines = 460,
    };
    enum { kDefaultTilingRatio = 1000 };
    // Boards: still for 3 s, then a 750 ms slide.
    enum { kBoardHoldMs = 3000, kBoardSlideMs = 750 };
    // Eye height above which the camera sees the stadium from above (render units).
    enum { kAboveRoofHeight = 10000 };

    CPlayGround();
    virtual ~CPlayGround();

    CPlayGround(const CPlayGround&) = delete;
    CPlayGround& operator=(const CPlayGround&) = delete;

    // Loads everything for a stadium; weather 3 counts as snow and a time of
    // day above 1 as night. The set-up stadium is this number too.
    void Initialize(CM3DDevice2* device, CKXCamera* camera, CM3DTextureManager* textures, int stadium,
                    WEATHERPARTIAL_TYPE weather, DAYNIGHT_TYPE dayNight);
    // First draw step: sky, ground, markings, crowd and structure.
    void DrawPlayGround(bool);
    // After the players' shadows: boards or cages, then giant screens.
    void DrawPlayGround_Step3(bool);
    // Last: weather particles and walk-out fireworks.
    void DrawPlayGround_Step2();
    void DrawStadium();
    void DrawStadiumOld();
    bool camIsAboveRoof() const;
    // Whether a new stadium's sky is drawn after its solid structure, behind
    // a depth test, instead of first (on by default). The picture is the
    // same; the sky's hidden pixels are then rejected before they are
    // textured, which matters to the close cameras whose screen the stands
    // fill. A switch for comparing the two orders.
    void SetSkyBehindStructure(bool on) { m_bSkyBehindStructure = on; }
    bool IsSkyBehindStructure() const { return m_bSkyBehindStructure; }
    // The depth the ground leaves where it is drawn while the sky waits to
    // be drawn behind the structure: below the far end, where the sky
    // goes, and above anything this side of the farthest few hundredths of
    // the depth range, so that later depth tests pass as over a clear
    // buffer.
    static constexpr float kGroundMarkDepth = 1.0f - 1.0f / 16384.0f;

    // ---- Sky and fog (PlayGroundSky.cpp) ----
    void LoadSky();
    void DrawSkyBox();
    // The sky box where nothing was drawn yet in this frame: at the far end
    // of the depth range, tested and not written.
    void DrawSkyBoxBehind();
    void SetupFog();
    // The fog SetupFog sets for a camera mode, time of day and weather.
    static PlayGroundFog ComputeFog(int cameraMode, int dayNight, int weather);
    void BeginStadiumLights(signed char& spot);
    void EndStadiumLights(signed char);

    // ---- Pitch ground (PlayGroundGround.cpp) ----
    // The grass tile number for a stadium and weather ("pvr\\BGTile_N.pvr"):
    // TEX_ID when set, else the table; 0 for a stadium outside 0-16.
    static int GrassTileNumber(int stadium, int weather, int texId);
    void LoadGrassTile();
    void loadLightmapUVs(const char* meshName, CM3DTextureManager* textures, std::unique_ptr<M3DXVector2f[]>& out,
                         int& count, CM3DXMesh* mesh, bool flag);
    void SetupTiling();
    void DrawGroundWithLightMap();
    void DrawMultiTextureDL(CM3DXDisplayList* list, float t);
    // Makes the named tile the stadium's grass and the current pitch texture;
    // the texture it replaces is deleted once, here.
    void ReplaceGrassTexture(const char* fileName);

    // ---- Pitch markings (PlayGroundLines.cpp) ----
    int BuildPlayGroundLine();
    void DrawPGLines();
    int BuildCoachLine();
    void RenderCoachLine();
    // Vertex tables of the line set, in render units (x, z; y = 0).
    struct Point {
        int x, z;
    };
    static std::vector<Point> CircleLine();
    static std::vector<Point> HalfCircleLine(bool leftEnd);
    static std::vector<Point> UncoverRectLine(int x1, int z1, int x2, int z2, bool leftEnd);
    static std::vector<Point> RectLine(int x1, int z1, int x2, int z2);
    // The 18 dashes of a technical area (from, to), local render units.
    static const Point kCoachDashes[18][2];
    // Centre x of the two technical areas for a "BENCH_OFFX" value.
    static int CoachAreaCentreX(int area, int benchOffX);
    int BuildLinet_UseLine(int x1, int z1, int x2, int z2, CM3DXDisplayList* list);
    int BuildRect_UseLine(int x1, int z1, int x2, int z2, CM3DXDisplayList* list);
    int BuildUncoverRect_UseLine(int x1, int z1, int x2, int z2, int leftEnd, CM3DXDisplayList* list);
    int BuildCircle_UseLine(CM3DXDisplayList* list);
    int BuildHalfCircle_UseLine(CM3DXDisplayList* list, int leftEnd);
    // Band builders (quads 24 units wide, colour (201, 240, 201, 114)); the
    // line set does not use them.
    static M3DXVector3 GetLeftVector(const M3DXVector3& dir);
    int BuildLine(int x1, int z1, int x2, int z2, CM3DXDisplayList* list);
    int BuildRect(int x1, int z1, int x2, int z2, CM3DXDisplayList* list);
    int BuildUncoverRect(int x1, int z1, int x2, int z2, int leftEnd, CM3DXDisplayList* list);
    int BuildCircle(CM3DXDisplayList* list);
    int BuildHalfCircle(CM3DXDisplayList* list, int leftEnd);
    int BuildCornerCircle(CM3DXDisplayList* list);
    int BuildSolidRect(int a, CM3DXDisplayList* list);
    void BuildMud();
    void DrawMud();

    // ---- Boards ----
    // One frame of the board slide: the board timer and slide state advance
    // by the frame time; returns the texture offset to draw with.
    struct BoardSlide {
        int changeTime = 0;  // ms into the current slide
        int cur = 0;         // which half of the texture the slide ends on
        float offY = 0.0f;   // vertical texture offset
    };
    static float AdvanceBoards(int& boardTimer, BoardSlide& slide, int frameMs);

    // A filter setting 0-5 as a GL filter: GL_NEAREST, GL_LINEAR,
    // GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
    // GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR (GL_LINEAR otherwise).
    static int FilterGL(int setting);
    // The minification filter a texture can take: a mipmap filter on a
    // texture with a single level (PVRTC decoded on the CPU uploads only
    // level 0) falls back to its non-mipmap form, which keeps the texture
    // complete instead of sampling black.
    static int UsableMinFilter(const CM3DTexture2* t, int minFilter);

    // ---- Accessors ----
    bool IsInitialized() const { return m_pDevice != nullptr; }
    int GetStadium() const { return m_nStadium; }
    int GetSetupStadium() const { return m_nSetupStadium; }
    WEATHERPARTIAL_TYPE GetWeather() const { return m_weather; }
    DAYNIGHT_TYPE GetDayNight() const { return m_dayNight; }
    int GetSkyAngle() const { return m_nSkyAngle; }
    int GetBoardTimer() const { return m_nBoardTimer; }
    const BoardSlide& GetBoardSlide() const { return m_boardSlide; }
    CM3DTexture2* GetGrassTexture() const { return m_pGrassTexture.get(); }
    CM3DTexture2* GetLightMapTexture() const { return m_pLightMap.get(); }
    CM3DTexture2* GetSkyTexture() const { return m_pSkyTexture.get(); }
    CM3DTexture2* GetBoardTexture() const { return m_pBoardTexture.get(); }
    CWeatherCaster* GetWeatherCaster() const { return m_pWeatherCaster.get(); }
    // A part mesh by letter (A-I, O, P; 'S' the sky box, 'L' the markings,
    // 'Z' the cage); null for other letters.
    CM3DXMesh* GetPartMesh(char letter);
    const M3DXVector2f* GetLightMapUVs(char letter) const;
    const CM3DXDisplayList& GetLineList(int i) const { return m_lineLists[(i >= 0 && i < 10) ? i : 9]; }
    const CM3DXDisplayList& GetCoachLines() const { return m_coachLines; }
    const CM3DXDisplayList& GetCoachBands() const { return m_coachBands; }
    // The stadium-16 substitute texture (not owned; the match's texture stage sets it).
    void SetStadium16Texture(CM3DTexture2* t) { m_pStadium16Texture = t; }
    // Installs a file source (null: the resource loader). Not owned.
    void SetFiles(IPlayGroundFiles* files) { m_pFiles = files; }

protected:
    IPlayGroundFiles& Files() { return m_pFiles ? *m_pFiles : IPlayGroundFiles::Default(); }
    // Loads a mesh through the file source with the stadium's device and texture manager.
    void LoadMeshFile(CM3DXMesh& mesh, const char* name);
    void LoadLightMappedPart(CM3DXMesh& mesh, const char* folder, char letter, std::unique_ptr<M3DXVector2f[]>& uvs,
                             int& uvCount);
    void DrawLightMapped(CM3DXMesh& mesh, const M3DXVector2f* uvs, int uvCount, CM3DTexture2* base, int baseMag,
                         int baseMin, int lmMag, int lmMin);
    void DrawAdverts();
    void DrawCages();
    int FrameTime() const;
    static int Var(int index, int fallback);

    std::unique_ptr<CWeatherCaster> m_pWeatherCaster;
    int m_nBoardTimer;
    BoardSlide m_boardSlide;
    // Line set: outline, halfway line, penalty areas, goal areas, centre
    // circle, arcs; [9] holds the nine batched.
    CM3DXDisplayList m_lineLists[10];
    CM3DXDisplayList m_coachLines;  // 18 dashes as lines
    CM3DXDisplayList m_coachBands;  // the same as 24-unit bands
    std::unique_ptr<CM3DTexture2> m_pBoardTexture;
    WEATHERPARTIAL_TYPE m_weather;
    DAYNIGHT_TYPE m_dayNight;
    int m_nStadium;       // stored stadium (file names)
    int m_nSetupStadium;  // set-up stadium (decisions); -1 when invalid
    int m_nSetupWeather;  // weather as the match set-up gave it (3 kept)
    CM3DXMesh m_cageMesh;
    CM3DXMesh m_linesMesh;
    CM3DXMesh m_meshA;  // also the single mesh of an old stadium
    std::unique_ptr<CM3DTexture2> m_pLightMap;
    CM3DTexture2* m_pStadium16Texture;
    CM3DXMesh m_meshD, m_meshE, m_meshF, m_meshO, m_meshP, m_meshC, m_meshG, m_meshH, m_meshI;
    // Light-map coordinates of parts A, D, E, C and B, one per vertex.
    std::unique_ptr<M3DXVector2f[]> m_lmA, m_lmD, m_lmE, m_lmC, m_lmB;
    int m_lmCountA, m_lmCountD, m_lmCountE, m_lmCountC, m_lmCountB;
    std::unique_ptr<CM3DTexture2> m_pSkyTexture;
    CM3DXMesh m_skyBox;
    int m_nSkyAngle;  // 16.16 turns
    bool m_bSkyBehindStructure = true;
    bool m_bSkyPending = false;  // this frame's sky waits for the structure
    // The GL layer's depth function, write mask and range, kept while a
    // draw step sets its own and put back after it.
    struct DepthState {
        int func;
        int mask;
        float range[2];
    };
    static DepthState SaveDepthState();
    static void RestoreDepthState(const DepthState& saved);
    std::unique_ptr<CM3DTexture2> m_pGrassTexture;
    CM3DXMesh m_meshB;
    // Pitch coordinates of part B as loaded, and their bounds, kept per
    // stadium so tiling always scales from this stadium's own mesh.
    std::vector<M3DXVector2f> m_savedUVs;
    bool m_bTilingSaved;
    float m_maxU, m_minU, m_maxV, m_minV;
    CM3DXDisplayList m_mud;
    std::unique_ptr<CM3DTexture2> m_pMudTexture;
    CM3DTextureManager* m_pTextureManager;
    CKXCamera* m_pCamera;
    CM3DDevice2* m_pDevice;
    CGame* m_pGame;
    IPlayGroundFiles* m_pFiles;

    // The crowd stands and the giant screens, kept beside their own source files.
#include "src/game/scene/PlayGroundCrowd.inc"
};
