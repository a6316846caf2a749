// The layout check: every screen the menu factory makes, in every language
// of the language table, opened in the game booted to its menus (with a cup,
// a manager career, a player career or a two-phone session where the screen
// needs one), painted on a canvas that records its texts (box and font),
// its sprite regions and the screen's touch areas. A screen fails when a
// text is cut by the screen edge, is wider than the button it is drawn on,
// overlaps another text or runs under a button it does not belong to, or
// when two screens show the same title. The faults accepted for now are in
// LayoutExceptions.h with their reasons; what every screen drew is written
// to layout_<language>.txt under the artifacts folder.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"
#include "src/Online/OnlineManager.h"
#include "src/Online/RSSUtility.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/MyAchievement.h"
#include "src/game/menus/MenuRegistry.h"
#include "src/game/menus/editor/EditorDBCheckingMenu.h"
#include "src/game/menus/editor/EditorDBUpdatingMenu.h"
#include "src/game/menus/frontend/ConfirmMenu.h"
#include "src/game/menus/frontend/UploadReplayMenu.h"
#include "src/game/menus/hero/BALShowPlayerMenu.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/Global.h"
#include "src/system/StringInGame.h"
#include "tests/engine/render/NullCanvas.h"
#include "tests/src/game/menus/LayoutExceptions.h"

namespace {

using namespace layoutcheck;

enum { kScreenW = 854, kScreenH = 480, kLanguages = 6 };
// The font number of a word painted into the art.
enum { kArtFont = -1 };
const char* const kLanguageCode[kLanguages] = {"en", "fr", "de", "it", "sp", "ar"};
const char* const kKindName[kFaultKinds] = {"off-screen",   "wider-than-box", "text-overlap",
                                            "text-on-button", "shared-title", "low-contrast",
                                            "no-touch-area"};

struct Box {
    int x, y, w, h;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Contains(int px, int py) const { return px >= x && px < Right() && py >= y && py < Bottom(); }
};

int OverlapX(const Box& a, const Box& b) { return std::min(a.Right(), b.Right()) - std::max(a.x, b.x); }
int OverlapY(const Box& a, const Box& b) { return std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y); }

struct Text {
    std::string s;
    Box box;
    Box clip;
    int font;
    bool clipped;  // drawn inside a clip rectangle narrower than the screen
    int seq;       // drawing order among texts and sprite regions
};

struct Region {
    Box box;
    int seq;
    bool glyph;  // a letter of a font
    // The art it comes from: the image and the source rectangle's corner.
    const CImage* image = nullptr;
    int sx = 0, sy = 0;
    // What the art shows when it is a control (an arrow, a button): its
    // name, else empty; and the kind of touch area it asks for (-1 any).
    std::string control;
    int controlType = -1;
    bool mirrored = false;  // painted mirrored left to right
};

// The menu art that shows a control: a sheet slot and a frame of it. A tap
// on such art must land in one of the screen's touch areas.
struct ControlArt {
    MENU_ASPRITE slot;
    int frame;
    const char* name;
    int type;  // the kind of touch area it asks for; -1 any
};
const ControlArt kControlArt[] = {
    {MENU_SPRITE_MENUBG, 15, "back button", TOUCH_BACK},
    {MENU_SPRITE_MENUBG, 16, "back button (pressed)", TOUCH_BACK},
    {MENU_SPRITE_MENUBG, 20, "next button (pressed)", TOUCH_NEXT},
    {MENU_SPRITE_MENUBG, 17, "page arrow (lit)", -1},
    {MENU_SPRITE_MENUBG, 18, "page arrow", -1},
    {MENU_SPRITE_MENUBG, 9, "right arrow", -1},
    {MENU_SPRITE_MENUBG, 10, "left arrow", -1},
    {MENU_SPRITE_MENUBG, 24, "step arrow", -1},
    {MENU_SPRITE_INTERFACE, 3, "next button", TOUCH_NEXT},
    {MENU_SPRITE_INTERFACE, 9, "right page arrow", -1},
    {MENU_SPRITE_INTERFACE, 10, "left page arrow", -1},
    {MENU_SPRITE_INTERFACE, 40, "scroll up button", -1},
    {MENU_SPRITE_INTERFACE, 41, "scroll down button", -1},
};

// Menu art with a word painted into it (the home and away tabs): the word
// counts as a text drawn over the art's box.
struct WordArt {
    MENU_ASPRITE slot;
    int frame;
    const char* word;
};
const WordArt kWordArt[] = {
    {MENU_SPRITE_INTERFACE, 51, "HOME"},  {MENU_SPRITE_INTERFACE, 52, "AWAY"},  {MENU_SPRITE_INTERFACE, 53, "DOM."},
    {MENU_SPRITE_INTERFACE, 54, "EXT."},  {MENU_SPRITE_INTERFACE, 55, "CASA"},  {MENU_SPRITE_INTERFACE, 56, "OSP."},
    {MENU_SPRITE_INTERFACE, 57, "LOC."},  {MENU_SPRITE_INTERFACE, 58, "VIS."},  {MENU_SPRITE_INTERFACE, 59, "HEIM"},
    {MENU_SPRITE_INTERFACE, 60, "GAST"},  {MENU_SPRITE_INTERFACE, 168, "1"},    {MENU_SPRITE_INTERFACE, 169, "2"},
    // The flag tags (flag_select 13, 23-28) are left out: the flag grid
    // places them through the factory's own transform, which this canvas
    // does not see.
};

// Menu art with an arrow painted inside a larger plate (the command bar's
// buttons): the arrow's box within the frame, unmirrored. A label running
// into it runs into an arrow.
struct ArrowInArt {
    MENU_ASPRITE slot;
    int frame;
    int x, y, w, h;
};
const ArrowInArt kArrowInArt[] = {
    {MENU_SPRITE_MENUBG, 15, 16, 12, 14, 20},
    {MENU_SPRITE_MENUBG, 16, 16, 12, 14, 20},
    {MENU_SPRITE_MENUBG, 20, 108, 12, 14, 20},
    {MENU_SPRITE_INTERFACE, 3, 14, 12, 14, 20},
};

// What the check knows of a piece of menu art.
struct ArtNote {
    const ControlArt* control = nullptr;
    const char* word = nullptr;
    const ArrowInArt* arrow = nullptr;
};

// Records the source rectangles a sprite's frame paints.
class SourceCanvas : public NullCanvas {
public:
    struct Source {
        const CImage* image;
        int sx, sy, w, h;
        bool operator<(const Source& o) const
        {
            return std::tie(image, sx, sy, w, h) < std::tie(o.image, o.sx, o.sy, o.w, o.h);
        }
    };
    std::vector<Source> sources;
    void DrawRegion(CImage* image, int sx, int sy, int w, int h, int, int, int, unsigned) override
    {
        sources.push_back({image, sx, sy, w, h});
    }
};

// A canvas that records the texts the fonts draw and the regions the
// sprites paint, in drawing order.
class LayoutCanvas : public NullCanvas {
public:
    std::vector<Text> texts;
    std::vector<Region> regions;
    std::set<const CImage*> fontImages;
    std::map<SourceCanvas::Source, ArtNote> art;

    void ResetClip() override
    {
        m_clipLeft = 0;
        m_clipTop = 0;
        m_clipRight = kScreenW;
        m_clipBottom = kScreenH;
    }
    // Clip rectangles bounded by the screen: the canvas has no image, and
    // the base class would bound them by the image, to nothing, and every
    // clipped text would seem hidden.
    void SetClip(int x, int y, int w, int h) override
    {
        m_clipLeft = (int16_t)std::max(0, x + m_transX);
        m_clipTop = (int16_t)std::max(0, y + m_transY);
        m_clipRight = (int16_t)std::min((int)kScreenW, x + m_transX + w);
        m_clipBottom = (int16_t)std::min((int)kScreenH, y + m_transY + h);
    }
    bool WantsTextBoxes() const override { return true; }
    void NoteText(const void* text, bool wide, int x, int y, int w, int h, int fontId) override
    {
        Text t;
        if (wide) {
            char buf[8];
            for (const short* p = (const short*)text; *p; ++p) {
                std::snprintf(buf, sizeof buf, "%s%d", p == text ? "#" : ".", *p);
                t.s += buf;
            }
        } else {
            t.s = (const char*)text;
        }
        if (t.s.find_first_not_of(" |") == std::string::npos || w <= 0)
            return;
        t.box = {x + m_transX, y + m_transY, w, h};
        t.clip = {m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop};
        t.clipped = m_clipLeft > 0 || m_clipTop > 0 || m_clipRight < kScreenW || m_clipBottom < kScreenH;
        t.font = fontId;
        t.seq = m_seq++;
        texts.push_back(t);
    }
    void DrawRegion(CImage* image, int sx, int sy, int w, int h, int transform, int x, int y, unsigned) override
    {
        Region r{{x + m_transX, y + m_transY, w, h}, m_seq++, fontImages.count(image) > 0, image, sx, sy, "", -1};
        auto it = art.find({image, sx, sy, w, h});
        if (it == art.end()) {
            regions.push_back(r);
            return;
        }
        const ArtNote& note = it->second;
        r.mirrored = transform == ASprite::FlagsToTransform(ASprite::FLIP_X);
        if (note.control) {
            r.control = note.control->name;
            r.controlType = note.control->type;
        }
        regions.push_back(r);
        if (note.arrow) {
            // The arrow inside the plate, mirrored with it.
            const ArrowInArt& a = *note.arrow;
            const int ax = transform == ASprite::FlagsToTransform(ASprite::FLIP_X) ? w - a.x - a.w : a.x;
            regions.push_back({{r.box.x + ax, r.box.y + a.y, a.w, a.h}, m_seq++, false, image, sx, sy, "", -1});
        }
        if (note.word) {
            Text t;
            t.s = note.word;
            t.box = r.box;
            t.clip = {m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop};
            t.clipped = m_clipLeft > 0 || m_clipTop > 0 || m_clipRight < kScreenW || m_clipBottom < kScreenH;
            t.font = kArtFont;
            t.seq = m_seq++;
            texts.push_back(t);
        }
    }
    // Filled rectangles are panels too (popups, rows, bars).
    void FillRect(int x, int y, int w, int h) override
    {
        regions.push_back({{x + m_transX, y + m_transY, w, h}, m_seq++, false, nullptr, 0, 0, "", -1});
    }

private:
    int m_seq = 0;
};

struct Fault {
    int screen, language;
    FaultKind kind;
    std::string text, detail;
};

struct Shot {
    int id = -1;
    std::vector<Text> texts;
    std::vector<Region> regions;
    std::vector<stMenuTouchRect> touches;
    std::string title;
};

// What a screen needs to stand on.
enum Need { kNothing, kCup, kManagerCareer, kPlayerCareer, kTwoPhones, kNeeds };

Need NeedOf(int id)
{
    static const std::set<int> cup = {16, 17, 18, 19, 30, 31, 49, 119, 122, 123, 133, 134, 135};
    static const std::set<int> manager = {80, 81, 83, 84, 85, 86, 102, 103, 104, 115, 116, 120, 121};
    static const std::set<int> hero = {88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 105, 127, 129, 131, 132};
    static const std::set<int> phones = {45, 46, 47, 48, 50, 57};
    if (cup.count(id))
        return kCup;
    if (manager.count(id))
        return kManagerCareer;
    if (hero.count(id))
        return kPlayerCareer;
    if (phones.count(id))
        return kTwoPhones;
    return kNothing;
}

int g_language = 0;
int CurrentLanguage() { return g_language; }

std::string ArtifactsDir()
{
#ifdef TOLVANE_ARTIFACTS_DIR
    std::string dir = TOLVANE_ARTIFACTS_DIR;
#else
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp");
#endif
    mkdir(dir.c_str(), 0755);
    dir += "/layout";
    mkdir(dir.c_str(), 0755);
    return dir;
}

bool Excepted(const Fault& f)
{
    for (const Exception& e : kExceptions) {
        const std::string languages = e.languages;
        if (e.screen == f.screen && e.kind == f.kind && f.text.find(e.text) != std::string::npos &&
            (languages.empty() || (" " + languages + " ").find(std::string(" ") + kLanguageCode[f.language] + " ") !=
                                      std::string::npos))
            return true;
    }
    return false;
}

class LayoutCheck : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        setenv("TOLVANE_MP_BROADCAST_ADDR", "127.0.0.1", 1);
        EditorFixture::SetUp();
        m_savedLanguage = CFont::s_pfnGetLanguage;
        CFont::s_pfnGetLanguage = CurrentLanguage;
    }
    void TearDown() override
    {
        CRSSUtility::Destory();
        Leave();
        CFont::s_pfnGetLanguage = m_savedLanguage;
        EditorFixture::TearDown();
        unsetenv("TOLVANE_MP_BROADCAST_ADDR");
    }
    void SetLanguage(int language)
    {
        g_language = language;
        m_game->SetLanguageIndex(language);
        StringInGame::Load(language);
        if (language == CFont::LANG_ARABIC)
            CFont::LoadFontAR();
    }
    void Leave()
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        m_need = kNothing;
    }
    void Stand(Need need)
    {
        if (need == m_need)
            return;
        Leave();
        CTournament* t = CTournament::GetTournament();
        switch (need) {
        case kCup:
            t->EnterTournament(CL_WORLD_CUP);
            if (t->NewTournament())
                if (IMatchRuler* r = CTournament::GetCurTournament())
                    r->InitTeams(5, CL_WORLD_CUP);
            break;
        case kManagerCareer:
            t->EnterTournament(CL_MASTER_LEAGUE);
            t->CreateTypeTournament(CL_MASTER_LEAGUE);
            if (IMatchRuler* c = CTournament::GetCurTournament())
                c->InitTeams(5, CL_MASTER_LEAGUE);
            break;
        case kPlayerCareer:
            t->EnterTournament(CL_BECOME_LEGEND);
            t->CreateTypeTournament(CL_BECOME_LEGEND);
            break;
        case kTwoPhones:
            if (!m_game->GetMultiPlayerManager())
                m_game->InitializeMultiPlayerManager();
            break;
        default:
            break;
        }
        m_need = need;
    }
    // Opens screen `id` and records what it paints; false when the screen
    // moved on to another at once.
    // Opens screen `id` with what it shows: false when it moved on to
    // another screen at once.
    bool Open(int id)
    {
        Stand(NeedOf(id));
        CRSSUtility::Destory();
        if (id == kNewsScreen) {
            // The news page shows the feed's items: two of them.
            CRSSUtility::m_rss = std::make_unique<kx_rss>();
            kx_rss* rss = CRSSUtility::m_rss.get();
            rss->channels.resize(1);
            rss->channels[0].items.resize(2);
            for (kx_item& it : rss->channels[0].items) {
                it.title = "Tolvane 2011 season starts";
                it.description = "The first round of the new season is played this weekend.";
                it.pubDate = "Mon, 14 Dec 2026";
            }
        }
        if (CMyAchievement* tracker = m_game->GetMyAchievement()) {
            // The trophy popup shows a newly won trophy.
            tracker->m_newMask[0] = id == kTrophyScreen ? 1 : 0;
            tracker->m_newMask[1] = 0;
            tracker->m_bNewAchievement = id == kTrophyScreen;
        }
        // The database screens hold the factory while they talk to the
        // server; the check moves on regardless.
        m_f->m_bChangeLocked = false;
        m_f->ChangeMenu(id);
        Settle();
        return m_f->GetCurrentMenuId() == id;
    }
    bool Record(int id, Shot& shot)
    {
        if (!Open(id))
            return false;
        Frame();
        if (m_f->GetCurrentMenuId() != id)
            return false;
        PaintShot(id, shot);
        return true;
    }
    // Paints the current screen on the recording canvas.
    void PaintShot(int id, Shot& shot)
    {
        CMenu* m = m_f->GetCurrentMenu();
        LayoutCanvas canvas;
        for (int i = 0; i < CGame::kFontCount; ++i)
            if (CFont* f = m_game->GetFont(i))
                if (ASprite* sprite = f->GetSprite())
                    for (int v = 0; v < 4; ++v)
                        if (sprite->GetImageVariant(v))
                            canvas.fontImages.insert(sprite->GetImageVariant(v));
        canvas.art = ArtSources();
        canvas.ResetClip();
        m->Paint(&canvas);
        shot.id = id;
        shot.texts = canvas.texts;
        shot.regions = canvas.regions;
        if (stMenuTouchList* list = m_f->GetTouchList(id, m->m_nTouchVariant))
            for (int i = 0; i < list->count && i < stMenuTouchList::kMaxRects; ++i)
                shot.touches.push_back(list->rects[i]);
    }

    // The source rectangles of a frame of a sheet the factory holds now.
    std::vector<SourceCanvas::Source> SourcesOf(MENU_ASPRITE slot, int frame)
    {
        SourceCanvas sc;
        ASprite* sprite = m_f->GetMenuSprite(slot);
        if (!sprite || frame >= sprite->GetFrameCount())
            return sc.sources;
        CImage* was = sprite->GetCurrentImage();
        for (int v = -1; v < ASprite::kMaxImages; ++v) {
            CImage* image = v < 0 ? was : sprite->GetImageVariant(v);
            if (!image)
                continue;
            sprite->SetCurrentImage(image);
            sprite->PaintFrame(&sc, frame, 0, 0, 0, 0, 0);
        }
        sprite->SetCurrentImage(was);
        return sc.sources;
    }
    // What the check knows of the art (controls, words, arrows inside
    // plates) by source rectangle.
    std::map<SourceCanvas::Source, ArtNote> ArtSources()
    {
        std::map<SourceCanvas::Source, ArtNote> out;
        for (const ControlArt& c : kControlArt)
            for (const SourceCanvas::Source& src : SourcesOf(c.slot, c.frame))
                out[src].control = &c;
        for (const WordArt& w : kWordArt)
            for (const SourceCanvas::Source& src : SourcesOf(w.slot, w.frame))
                out[src].word = w.word;
        for (const ArrowInArt& a : kArrowInArt)
            for (const SourceCanvas::Source& src : SourcesOf(a.slot, a.frame))
                out[src].arrow = &a;
        return out;
    }

    enum { kTrophyScreen = 27, kNewsScreen = 110 };
    int (*m_savedLanguage)() = nullptr;
    Need m_need = kNothing;
};

// Arrows and page buttons: controls that show a picture, not a text.
bool IsArrow(const stMenuTouchRect& r)
{
    return (r.type >= TOUCH_LEFT && r.type <= TOUCH_DOWN) || r.type == TOUCH_PAGE_UP || r.type == TOUCH_PAGE_DOWN;
}

// The title: the widest text of the title font whose middle lies in the
// title bar.
std::string TitleOf(const Shot& s)
{
    const Text* best = nullptr;
    for (const Text& t : s.texts)
        if (t.font == 5 && t.box.y + t.box.h / 2 < 40 && t.box.y >= -4 && (!best || t.box.w > best->box.w))
            best = &t;
    return best ? best->s : std::string();
}

bool IsPanel(const Region& r) { return !r.glyph && r.box.w >= 40 && r.box.h >= 24; }

void CheckShot(const Shot& s, int language, std::vector<Fault>& out)
{
    auto add = [&](FaultKind k, const std::string& text, const std::string& detail) {
        out.push_back({s.id, language, k, text, detail});
    };
    auto boxText = [](const Box& b) {
        std::ostringstream o;
        o << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << ")";
        return o.str();
    };
    const int kScreenArea = kScreenW * kScreenH;
    for (size_t i = 0; i < s.texts.size(); ++i) {
        const Text& t = s.texts[i];
        if (!t.clipped && (t.box.x < 0 || t.box.y < 0 || t.box.Right() > kScreenW || t.box.Bottom() > kScreenH))
            add(kOffScreen, t.s, boxText(t.box));
        const int cx = t.box.x + t.box.w / 2, cy = t.box.y + t.box.h / 2;
        // Its box: the last panel painted under the text's middle before it
        // (a button, a header, a row), not the whole background.
        const Region* panel = nullptr;
        for (const Region& r : s.regions)
            if (r.seq < t.seq && IsPanel(r) && r.box.h >= t.box.h && r.box.w * r.box.h < kScreenArea / 3 &&
                r.box.Contains(cx, cy) && (!panel || r.seq > panel->seq))
                panel = &r;
        if (panel && !t.clipped && (t.box.x < panel->box.x - 1 || t.box.Right() > panel->box.Right() + 1))
            add(kWiderThanBox, t.s, boxText(t.box) + " on panel " + boxText(panel->box));
        // Arrows: the art painted inside an arrow's touch area.
        for (const stMenuTouchRect& c : s.touches) {
            const Box cb{c.x, c.y, c.width, c.height};
            if (!IsArrow(c) || cb.w * cb.h > kScreenArea / 8 || cb.Contains(cx, cy))
                continue;
            for (const Region& r : s.regions) {
                if (r.glyph || &r == panel || r.box.x < cb.x || r.box.y < cb.y || r.box.Right() > cb.Right() ||
                    r.box.Bottom() > cb.Bottom())
                    continue;
                if (OverlapX(t.box, r.box) > 1 && OverlapY(t.box, r.box) > 1) {
                    add(kTextOnButton, t.s, boxText(t.box) + " under arrow " + boxText(r.box));
                    break;
                }
            }
        }
        // Small art (an arrow, an icon) that the text runs into.
        for (const Region& r : s.regions) {
            if (r.glyph || &r == panel || r.box.w >= 60 || r.box.h >= 60 || r.box.w < 4 || r.box.h < 4 ||
                r.box.Contains(cx, cy))
                continue;
            if (OverlapX(t.box, r.box) > 1 && OverlapY(t.box, r.box) > 1) {
                add(kTextOnButton, t.s, boxText(t.box) + " runs into art " + boxText(r.box));
                break;
            }
        }
        for (size_t j = i + 1; j < s.texts.size(); ++j) {
            const Text& u = s.texts[j];
            // A text drawn twice a pixel or two apart is a shadow.
            if (t.s == u.s && std::abs(t.box.x - u.box.x) <= 3 && std::abs(t.box.y - u.box.y) <= 3)
                continue;
            Box a = t.box, b = u.box;
            if (t.clipped) {
                const int l = std::max(a.x, t.clip.x), r = std::min(a.Right(), t.clip.Right());
                a.x = l, a.w = r - l;
            }
            if (u.clipped) {
                const int l = std::max(b.x, u.clip.x), r = std::min(b.Right(), u.clip.Right());
                b.x = l, b.w = r - l;
            }
            if (a.w <= 0 || b.w <= 0)
                continue;
            const int minH = std::min(a.h, b.h);
            // Two texts of one line with no space between them read as one
            // word ("POSITIONPLAYER").
            if (t.font == u.font && a.y == b.y && a.h == b.h && OverlapX(a, b) > -2 && OverlapX(a, b) <= 2) {
                add(kTextOverlap, t.s + " / " + u.s, boxText(a) + " and " + boxText(b) + " run together");
                continue;
            }
            if (OverlapX(a, b) <= 2 || OverlapY(a, b) <= minH / 3)
                continue;
            // A panel painted between the two (a popup) hides the first.
            const Box meet{std::max(a.x, b.x), std::max(a.y, b.y), OverlapX(a, b), OverlapY(a, b)};
            bool hidden = false;
            for (const Region& r : s.regions)
                if (r.seq > std::min(t.seq, u.seq) && r.seq < std::max(t.seq, u.seq) && IsPanel(r) &&
                    r.box.x <= meet.x && r.box.y <= meet.y && r.box.Right() >= meet.Right() &&
                    r.box.Bottom() >= meet.Bottom())
                    hidden = true;
            if (!hidden)
                add(kTextOverlap, t.s + " / " + u.s, boxText(a) + " and " + boxText(b));
        }
    }
    // A word painted into art (a side tab) that a panel painted later cuts:
    // part of it is hidden, not all.
    for (const Text& t : s.texts) {
        if (t.font != kArtFont)
            continue;
        for (const Region& r : s.regions) {
            if (r.seq < t.seq || !IsPanel(r) || r.box.w * r.box.h >= kScreenArea / 3)
                continue;
            const int ox = OverlapX(t.box, r.box), oy = OverlapY(t.box, r.box);
            const bool covered = ox >= t.box.w && oy >= t.box.h;
            if (ox > 1 && oy > 1 && !covered) {
                add(kTextOverlap, t.s, boxText(t.box) + " cut by a panel painted over it " + boxText(r.box));
                break;
            }
        }
    }
    // A drawn arrow or button: a tap on its middle lands in a touch area,
    // of the button's own kind for the back and next buttons. The list is
    // searched from its end, as the screens hit it.
    for (const Region& r : s.regions) {
        if (r.control.empty())
            continue;
        const int cx = r.box.x + r.box.w / 2, cy = r.box.y + r.box.h / 2;
        if (cx < 0 || cy < 0 || cx >= kScreenW || cy >= kScreenH)
            continue;
        const stMenuTouchRect* hit = nullptr;
        for (const stMenuTouchRect& c : s.touches)
            if (Box{c.x, c.y, c.width, c.height}.Contains(cx, cy))
                hit = &c;
        if (!hit)
            add(kNoTouchArea, r.control, boxText(r.box) + " has no touch area at its middle");
        else if (r.controlType >= 0 && hit->type != r.controlType)
            add(kNoTouchArea, r.control,
                boxText(r.box) + " lies in a touch area of type " + std::to_string(hit->type));
    }
}

// The rules on drawn shots made by hand: each case a few texts and regions
// in drawing order, and the kinds of fault the check must find.
TEST(LayoutRules, FindEachKindOfFaultAndNoMore)
{
    struct Item {
        bool text;
        const char* s;  // the text, or what the art shows when it is a control
        Box box;
    };
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::vector<FaultKind> expected;
        std::vector<Box> touches = {};
    };
    const Case cases[] = {
        {"text inside its button", {{false, "", {100, 100, 140, 40}}, {true, "PLAY", {130, 110, 80, 18}}}, {}},
        {"label wider than its button",
         {{false, "", {560, 350, 138, 58}}, {true, "RESET DATABASE", {554, 366, 144, 18}}},
         {kWiderThanBox}},
        {"text past the right edge", {{true, "SUIVANT", {820, 200, 70, 18}}}, {kOffScreen}},
        {"text above the top edge", {{true, "TITLE", {20, -6, 70, 18}}}, {kOffScreen}},
        {"two texts on one another",
         {{true, "LEAVE", {420, 255, 53, 23}}, {true, "NEXT", {416, 264, 43, 18}}},
         {kTextOverlap}},
        {"a shadow under its text", {{true, "GOAL", {300, 200, 60, 23}}, {true, "GOAL", {302, 202, 60, 23}}}, {}},
        {"a popup over the texts it hides",
         {{true, "AGE", {480, 170, 32, 18}}, {false, "", {300, 100, 260, 200}}, {true, "NOTICE", {470, 172, 59, 18}}},
         {}},
        {"title running into the bar's arrow",
         {{false, "", {0, 0, 620, 44}}, {false, "", {0, 0, 22, 28}}, {true, "RULES", {19, 8, 55, 23}}},
         {kTextOnButton}},
        {"number on its own marker", {{false, "", {519, 383, 24, 24}}, {true, "2", {523, 388, 16, 14}}}, {}},
        {"texts side by side", {{true, "NAME", {100, 90, 47, 18}}, {true, "Ulanora", {150, 90, 61, 18}}}, {}},
        {"two headers run together",
         {{true, "POSITION", {170, 150, 59, 14}}, {true, "PLAYER", {230, 150, 48, 14}}},
         {kTextOverlap}},
        {"an arrow with its touch area", {{false, "page arrow", {734, 305, 26, 34}}}, {}, {{724, 290, 60, 60}}},
        {"an arrow with nothing to tap", {{false, "page arrow", {734, 305, 26, 34}}}, {kNoTouchArea}, {}},
        {"a touch area beside the arrow", {{false, "left arrow", {100, 200, 22, 28}}}, {kNoTouchArea},
         {{130, 190, 60, 50}}},
        {"plain art needs no touch area", {{false, "", {100, 200, 22, 28}}}, {}, {}},
        {"a side tab cut by a bar painted over it",
         {{true, "HOME", {30, 110, 26, 96}}, {false, "", {0, 177, 600, 33}}},
         {kTextOverlap}},
        {"a back button over a next touch area", {{false, "back button", {-14, 433, 136, 44}}}, {kNoTouchArea},
         {{0, 433, 122, 44}}},
    };
    for (const Case& c : cases) {
        Shot shot;
        shot.id = 0;
        int seq = 0;
        for (const Item& it : c.items) {
            if (it.text) {
                Text t;
                t.s = it.s;
                t.box = it.box;
                t.clip = {0, 0, kScreenW, kScreenH};
                t.font = std::string(it.s) == "HOME" ? kArtFont : 3;
                t.clipped = false;
                t.seq = seq++;
                shot.texts.push_back(t);
            } else {
                Region r{it.box, seq++, false, nullptr, 0, 0, "", -1};
                r.control = it.s;
                if (r.control == "back button")
                    r.controlType = TOUCH_BACK;
                shot.regions.push_back(r);
            }
        }
        for (const Box& b : c.touches)
            shot.touches.push_back({(int16_t)b.x, (int16_t)b.y, (int16_t)b.w, (int16_t)b.h,
                                    (int16_t)(b.y == 433 ? TOUCH_NEXT : TOUCH_ITEM), 0});
        std::vector<Fault> faults;
        CheckShot(shot, 0, faults);
        std::vector<FaultKind> found;
        for (const Fault& f : faults)
            found.push_back(f.kind);
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

TEST_F(LayoutCheck, EveryScreenInEveryLanguage)
{
    std::vector<Fault> faults;
    int covered = 0;
    std::set<int> screens;
    std::vector<std::string> skipped;
    for (int language = 0; language < kLanguages; ++language) {
        SetLanguage(language);
        std::ofstream dump(ArtifactsDir() + "/layout_" + kLanguageCode[language] + ".txt");
        std::map<std::string, int> titles;
        for (int need = kNothing; need < kNeeds; ++need)
            for (int id = 0; id < CMenuFactory::kMenuCount; ++id) {
                if (NeedOf(id) != need || !MenuRegistry::CreatorOf(id))
                    continue;
                // The language screen loads the first table when it opens.
                if (langIdx != language || m_game->GetLanguageIndex() != language)
                    SetLanguage(language);
                Shot shot;
                if (!Record(id, shot)) {
                    if (language == 0)
                        skipped.push_back(std::to_string(id) + "->" + std::to_string(m_f->GetCurrentMenuId()));
                    continue;
                }
                ++covered;
                screens.insert(id);
                shot.title = TitleOf(shot);
                dump << "screen " << id << " title \"" << shot.title << "\"\n";
                for (const Text& t : shot.texts)
                    dump << "  text #" << t.seq << " \"" << t.s << "\" font " << t.font << " at " << t.box.x << "," << t.box.y
                         << " " << t.box.w << "x" << t.box.h << (t.clipped ? " clipped" : "") << "\n";
                for (const stMenuTouchRect& r : shot.touches)
                    dump << "  touch type " << r.type << " value " << r.value << " at " << r.x << "," << r.y << " "
                         << r.width << "x" << r.height << "\n";
                for (const Region& r : shot.regions)
                    if (!r.glyph)
                        dump << "  sprite #" << r.seq << " at " << r.box.x << "," << r.box.y << " " << r.box.w << "x"
                             << r.box.h << (r.control.empty() ? "" : " " + r.control) << "\n";
                CheckShot(shot, language, faults);
                if (!shot.title.empty()) {
                    auto it = titles.find(shot.title);
                    if (it != titles.end())
                        faults.push_back({id, language, kSharedTitle, shot.title,
                                          "also the title of screen " + std::to_string(it->second)});
                    else
                        titles[shot.title] = id;
                }
                if (m_game->GetCurrenGameState() != CGameState::GS_MENU) {
                    ADD_FAILURE() << "screen " << id << " left the menus";
                    return;
                }
            }
    }
    int counts[kFaultKinds] = {}, open[kFaultKinds] = {};
    std::ostringstream report;
    for (const Fault& f : faults) {
        ++counts[f.kind];
        if (Excepted(f))
            continue;
        ++open[f.kind];
        report << "screen " << f.screen << " " << kLanguageCode[f.language] << " " << kKindName[f.kind] << ": \""
               << f.text << "\" " << f.detail << "\n";
    }
    std::ofstream(ArtifactsDir() + "/layout_faults.txt") << report.str();
    std::ostringstream summary;
    summary << screens.size() << " screens in " << kLanguages << " languages (" << covered
            << " screen pictures); faults:";
    for (int k = 0; k < kFaultKinds; ++k)
        summary << " " << kKindName[k] << " " << counts[k] << " (" << open[k] << " not excepted)";
    std::string skippedList;
    for (const std::string& s : skipped)
        skippedList += s + " ";
    std::printf("%s\nscreens that moved on at once: %s\n", summary.str().c_str(), skippedList.c_str());
    EXPECT_EQ(report.str(), "") << summary.str();
}

// What a screen paints over a text, or cuts it with: art or a plate painted
// after the text that overlaps the part of it the player sees, or painted
// before it and overlapping only part of it (a button's edge through the
// words). Glyphs of other texts are left to the overlap rule.
// The part of a text that its clip rectangle lets the player see.
Box SeenBox(const Text& t)
{
    Box seen = t.box;
    if (t.clipped) {
        const int l = std::max(seen.x, t.clip.x), r = std::min(seen.Right(), t.clip.Right());
        const int top = std::max(seen.y, t.clip.y), b = std::min(seen.Bottom(), t.clip.Bottom());
        seen = {l, top, std::max(0, r - l), std::max(0, b - top)};
    }
    return seen;
}

std::vector<std::string> ArtOverText(const Shot& s, const Text& t)
{
    const Box seen = SeenBox(t);
    std::vector<std::string> out;
    if (seen.w <= 0 || seen.h <= 0)
        return out;
    for (const Region& r : s.regions) {
        if (r.glyph || OverlapX(seen, r.box) <= 1 || OverlapY(seen, r.box) <= 1)
            continue;
        const bool whole = r.box.x <= seen.x && r.box.y <= seen.y && r.box.Right() >= seen.Right() &&
                           r.box.Bottom() >= seen.Bottom();
        std::ostringstream o;
        o << (r.seq > t.seq ? "under art painted after it at" : "cut by art at") << " (" << r.box.x << "," << r.box.y << " " << r.box.w
          << "x" << r.box.h << ")" << (r.control.empty() ? "" : " " + r.control);
        if (r.seq > t.seq || !whole)
            out.push_back(o.str());
    }
    return out;
}

// A text as the recording canvas notes it: a text of the language table
// in a glyph-code language as its 16-bit codes ("#c.c.c"), else its bytes.
std::string AsNoted(const char* text)
{
    if (!StringInGame::IsWideLanguage(g_language) || !StringInGame::IsGameString(const_cast<char*>(text)))
        return text;
    std::string out;
    for (const short* p = (const short*)text; *p; ++p)
        out += (p == (const short*)text ? "#" : ".") + std::to_string(*p);
    return out;
}

// The hero's name and nationality, wherever his profile shows them: the
// card in the creation flow, seen from the career hub and in any other
// flow, the club offers beside his profile and his growth page. Heroes with
// a short name, a twelve-letter name and a nation with one of the longest
// names, a name of the full fifteen letters, a real player of the database
// taken as the hero, and a career saved and loaded again; in every language. Both must be painted, and
// no button, plate or other art may be painted over the part of them their
// clip shows (a marquee name's) or cut them.
TEST_F(LayoutCheck, NothingCoversTheHerosNameAndNationality)
{
    // The nation with the longest name among the national teams.
    int longNation = 0;
    for (int n = 0; n < CBecomeLegend::kNationalTeams; ++n)
        if (std::strlen(CDataBase::GetTeamName((unsigned short)n)) >
            std::strlen(CDataBase::GetTeamName((unsigned short)longNation)))
            longNation = n;
    // A club of the first league, whose first player becomes the hero.
    const int kRealPlayerTeam = 83;
    struct Hero {
        const char* what;
        const char* name;  // null: a real player of the database
        int nation;
        bool reload;  // the career saved and loaded again, as CONTINUE does
    };
    const Hero heroes[] = {
        {"short name", "KAI", 3, false},
        {"twelve letters, long nation", "MAXIMILIANOS", longNation, false},
        {"fifteen letters", "WWWWWWWWWWWWWWW", 10, false},
        {"real player", nullptr, -1, false},
        {"fifteen letters, saved and loaded", "WWWWWWWWWWWWWWW", longNation, true},
    };
    struct Road {
        const char* what;
        int screen, flow;
    };
    const Road roads[] = {
        {"card while creating", 92, CBALShowPlayerMenu::kFlowCreation},
        {"card from the hub", 92, CBALShowPlayerMenu::kFlowCareer},
        {"card in another flow", 92, 0},
        {"offers", 94, 21},
        {"growth", 96, 0},
    };
    std::ostringstream report;
    int checked = 0;
    for (int language = 0; language < kLanguages; ++language) {
        SetLanguage(language);
        for (const Hero& h : heroes) {
            Leave();
            Stand(kPlayerCareer);
            CBecomeLegend* career = CTournament::GetTournament()->GetBecomeLegend();
            ASSERT_NE(career, nullptr);
            if (h.name) {
                career->GetHero().RegistPlayerName(h.name);
                career->GetHero().RegistPlayerNation((unsigned char)h.nation);
            } else {
                career->CreateTemplateHero(kRealPlayerTeam, 0);
            }
            if (h.reload) {
                CTournament* store = CTournament::GetTournament();
                ASSERT_TRUE(store->SaveTournament()) << h.what;
                store->ExitTournament();
                store->EnterTournament(CL_BECOME_LEGEND);
                ASSERT_TRUE(store->LoadTournament()) << h.what;
                career = store->GetBecomeLegend();
                ASSERT_NE(career, nullptr);
                EXPECT_EQ(std::string(career->GetHero().m_name, strnlen(career->GetHero().m_name, 16)), h.name);
            }
            const std::string name = career->GetHero().m_name;
            ASSERT_FALSE(name.empty()) << h.what;
            for (const Road& road : roads) {
                if (langIdx != language || m_game->GetLanguageIndex() != language)
                    SetLanguage(language);
                m_f->m_nFlow = road.flow;
                Shot shot;
                ASSERT_TRUE(Record(road.screen, shot)) << road.what;
                // The whole name of his nation, as the table gives it.
                const std::string nation = AsNoted(CDataBase::GetTeamName(career->GetHero().m_nNation));
                for (const std::string& want : {name, nation}) {
                    const Text* found = nullptr;
                    for (const Text& t : shot.texts)
                        if (t.s == want)
                            found = &t;
                    std::string where = std::string(kLanguageCode[language]) + ", " + h.what + ", " + road.what +
                                        ": \"" + want + "\" ";
                    if (!found) {
                        report << where << "not painted\n";
                        continue;
                    }
                    ++checked;
                    for (const std::string& art : ArtOverText(shot, *found))
                        report << where << art << "\n";
                }
            }
        }
    }
    Leave();
    std::printf("%d names and nationalities checked\n", checked);
    EXPECT_EQ(report.str(), "");
}

// The growth page's labels, positions and units are table texts joined with
// a colon or a number; in a glyph-code language each is painted whole, not cut
// to its first code by a byte copy.
TEST_F(LayoutCheck, TheGrowthPagesLabelsArePaintedWholeInEveryLanguage)
{
    const int labels[] = {1567, 2390, 108, 1534, 109, 110, 1535, 1574};
    // The program's global helper, whose format buffer joins the texts; the
    // fixture's text table stays in use.
    SGameTextTable* table = GetGameTextTable();
    CGlobal* saved = GetGlobal();
    CGlobal global(m_game);
    SetGlobal(&global);
    SetGameTextTable(table);
    for (int language = 0; language < kLanguages; ++language) {
        SetLanguage(language);
        Leave();
        Stand(kPlayerCareer);
        CBecomeLegend* career = CTournament::GetTournament()->GetBecomeLegend();
        ASSERT_NE(career, nullptr);
        career->GetHero().RegistPlayerName("KAI");
        m_f->m_nFlow = 0;
        Shot shot;
        ASSERT_TRUE(Record(96, shot));
        for (int id : labels) {
            const std::string want = AsNoted(StringInGame::GetText(id));
            bool found = false;
            for (const Text& t : shot.texts)
                found = found || t.s.compare(0, want.size(), want) == 0;
            EXPECT_TRUE(found) << kLanguageCode[language] << ": label " << id << " (" << want << ") is not painted whole";
        }
    }
    Leave();
    SetGlobal(saved);
    SetGameTextTable(table);
}

// A name too wide for its place scrolls; the first frame a screen paints
// already shows its first letters, on the card and beside the offers and the
// growth page alike.
TEST_F(LayoutCheck, AScrollingHeroNameShowsItsFirstLettersOnTheFirstFrame)
{
    struct Road {
        const char* what;
        int screen, flow;
    };
    const Road roads[] = {
        {"card from the hub", 92, CBALShowPlayerMenu::kFlowCareer},
        {"offers", 94, 21},
        {"growth", 96, 0},
    };
    const std::string name = "WWWWWWWWWWWWWWW";
    SetLanguage(0);
    for (const Road& road : roads) {
        Leave();
        Stand(kPlayerCareer);
        CBecomeLegend* career = CTournament::GetTournament()->GetBecomeLegend();
        ASSERT_NE(career, nullptr);
        career->GetHero().RegistPlayerName(name.c_str());
        m_f->m_nFlow = road.flow;
        m_f->m_bChangeLocked = false;
        m_f->ChangeMenu(road.screen);
        ASSERT_EQ(m_f->GetCurrentMenuId(), road.screen) << road.what;
        Shot shot;
        PaintShot(road.screen, shot);
        const Text* found = nullptr;
        for (const Text& t : shot.texts)
            if (t.s == name)
                found = &t;
        ASSERT_NE(found, nullptr) << road.what << ": the name is not painted";
        EXPECT_TRUE(found->clipped) << road.what << ": a name this wide scrolls in a clip";
        EXPECT_GE(SeenBox(*found).w, 10) << road.what << ": the name at " << found->box.x << " shows "
                                         << SeenBox(*found).w << " pixels in its clip at " << found->clip.x << "+"
                                         << found->clip.w;
    }
    Leave();
}

// A tap on the middle of a drawn arrow or scroll button changes what the
// screen shows: each case taps its controls in turn (the later rows first,
// then back) and compares the texts painted before and after each tap.
TEST_F(LayoutCheck, TappingADrawnArrowChangesWhatTheScreenShows)
{
    struct Case {
        int screen;
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        {16, {"right arrow", "left arrow"}},  // the cup's team picker: the next and previous row of flags
        {17, {"right arrow", "left arrow"}},  // the manual draw: the areas
        {127, {"right arrow", "left arrow"}},  // the hero's nationality: the rows of flags
        {92, {"scroll down button", "scroll up button"}},  // the hero's card: abilities and skills
        {96, {"scroll down button", "scroll up button"}},  // the hero's growth: the abilities
        {99, {"scroll down button", "scroll up button"}},  // the hero's club history: the seasons
        {30, {"right arrow", "left arrow"}},  // the top ten: the categories
        {83, {"right arrow", "left arrow"}},  // the manager's calendar: the weeks
    };
    auto words = [](const Shot& s) {
        std::multiset<std::string> w;
        for (const Text& t : s.texts)
            w.insert(t.s);
        return w;
    };
    SetLanguage(0);
    for (const Case& c : cases) {
        Shot shot;
        ASSERT_TRUE(Record(c.screen, shot)) << "screen " << c.screen;
        for (const char* name : c.controls) {
            const Region* arrow = nullptr;
            for (const Region& r : shot.regions)
                if (r.control == name)
                    arrow = &r;
            ASSERT_NE(arrow, nullptr) << "screen " << c.screen << " draws no " << name;
            const int x = arrow->box.x + arrow->box.w / 2, y = arrow->box.y + arrow->box.h / 2;
            Touch(EngineObjects::TOUCH_BEGAN, x, y);
            Frame();
            Touch(EngineObjects::TOUCH_ENDED, x, y);
            for (int i = 0; i < 20; ++i)
                Frame();
            ASSERT_EQ(m_f->GetCurrentMenuId(), c.screen) << name << " at (" << x << ", " << y << ") left the screen";
            Shot after;
            PaintShot(c.screen, after);
            EXPECT_NE(words(after), words(shot))
                << "screen " << c.screen << ": a tap on the " << name << " at (" << x << ", " << y
                << ") changed no text";
            shot = after;
        }
    }
}

// Screens whose words must name what they show: the column headers of the
// own club's squad list, in every language written in Latin letters (the
// canvas records Arabic texts as glyph codes).
TEST_F(LayoutCheck, TheSquadListsPositionColumnIsHeadedPosition)
{
    for (int language = 0; language < CFont::LANG_ARABIC; ++language) {
        SetLanguage(language);
        Shot shot;
        ASSERT_TRUE(Record(80, shot));
        const std::string player = StringInGame::GetText(114);
        int headerY = -1;
        for (const Text& t : shot.texts)
            if (t.s == player)
                headerY = t.box.y;
        ASSERT_GE(headerY, 0) << kLanguageCode[language] << ": no PLAYER header";
        std::vector<Text> header;
        for (const Text& t : shot.texts)
            if (t.box.y == headerY)
                header.push_back(t);
        std::sort(header.begin(), header.end(), [](const Text& a, const Text& b) { return a.box.x < b.box.x; });
        ASSERT_GE(header.size(), 2u);
        // The first column lists the players' positions (GK, CB...).
        EXPECT_EQ(header[0].s, StringInGame::GetText(1570)) << kLanguageCode[language];
        for (const Text& t : header)
            EXPECT_NE(t.s, StringInGame::GetText(1545)) << kLanguageCode[language] << ": CLUBS over a column";
    }
}

// The appearance screen's arrows on each side of a value point away from
// it: the left one left, the right one right (the step arrow art points
// right, so the left one is its mirror image).
TEST_F(LayoutCheck, TheAppearanceArrowsPointOutward)
{
    SetLanguage(0);
    ASSERT_TRUE(Open(91));
    for (int row = 0; row < 9; ++row) {
        m_f->GetCurrentMenu()->m_nCursor = row;
        Shot shot;
        PaintShot(91, shot);
        std::map<int, std::vector<const Region*>> byRow;
        for (const Region& r : shot.regions)
            if (r.control == "step arrow")
                byRow[r.box.y].push_back(&r);
        ASSERT_FALSE(byRow.empty()) << "row " << row << ": no arrows";
        for (auto& [y, arrows] : byRow) {
            ASSERT_EQ(arrows.size(), 2u) << "row " << row << " y " << y;
            std::sort(arrows.begin(), arrows.end(),
                      [](const Region* a, const Region* b) { return a->box.x < b->box.x; });
            EXPECT_TRUE(arrows[0]->mirrored) << "row " << row << ": the left arrow at x " << arrows[0]->box.x
                                             << " points right";
            EXPECT_FALSE(arrows[1]->mirrored) << "row " << row << ": the right arrow at x " << arrows[1]->box.x
                                              << " points left";
            EXPECT_LT(arrows[0]->box.Right(), arrows[1]->box.x);
        }
    }
}

// The quit and leave questions say what they quit or leave and are answered
// YES or NO; the other questions keep NEXT and CANCEL.
TEST_F(LayoutCheck, TheQuitAndLeaveQuestionsSayWhatTheyConfirm)
{
    struct Case {
        int opener, flow, kind;
        bool yesNo;
    };
    const Case cases[] = {
        {0, 3, CConfirmMenu::kKindQuitMatch, true},
        {0, 4, CConfirmMenu::kKindQuitTraining, true},
        {0, 12, CConfirmMenu::kKindQuitRematch, true},
        {19, -1, CConfirmMenu::kKindLeaveCompetition, true},
        {0, 13, CConfirmMenu::kKindLeaveMasterLeague, true},
        {0, 19, CConfirmMenu::kKindLeaveLegend, true},
        {0, 75, CConfirmMenu::kKindQuitProgram, true},
        {0, 58, CConfirmMenu::kKindSaveMasterLeague, false},
        {19, 0, CConfirmMenu::kKindSaveCompetition, false},
    };
    for (int language = 0; language < CFont::LANG_ARABIC; ++language) {
        SetLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kLanguageCode[language]) + " kind " + std::to_string(c.kind));
            ASSERT_TRUE(Open(c.opener));
            m_f->m_nFlow = c.flow;
            m_f->ChangeMenu(109);
            Settle();
            CConfirmMenu* popup = dynamic_cast<CConfirmMenu*>(m_f->GetCurrentMenu());
            ASSERT_NE(popup, nullptr);
            ASSERT_EQ(popup->GetKind(), c.kind);
            Shot shot;
            PaintShot(109, shot);
            std::string words;
            for (const Text& t : shot.texts)
                words += "|" + t.s + "|";
            auto shows = [&words](int id) {
                return words.find("|" + std::string(StringInGame::GetText(id)) + "|") != std::string::npos;
            };
            EXPECT_EQ(shows(206) && shows(207), c.yesNo) << words;
            EXPECT_EQ(shows(238) && shows(2337), !c.yesNo) << words;
            // A quit or leave question is more than "ARE YOU SURE?".
            EXPECT_EQ(shows(1367), !c.yesNo) << words;
        }
        Leave();
    }
}

// Every screen drawn on the headless GL context in English and French, kept
// as pictures and one contact sheet a language under the artifacts folder.
class LayoutSheets : public LayoutCheck {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EglContext::Ready());
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        LayoutCheck::SetUp();
    }
    void TearDown() override
    {
        LayoutCheck::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    // The screen as the player sees it; the number of colours it shows.
    int Picture(const std::string& path)
    {
        Frame();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char>& rgba = m_pixels;
        rgba.assign((size_t)w * h * 4, 0);
        m_gl->glFinish();
        m_gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(path, rgba, w, h, 4, true)) << path;
        std::set<uint32_t> colours;
        for (int y = 0; y < h; y += 8)
            for (int x = 0; x < w; x += 8) {
                const unsigned char* p = &rgba[((size_t)y * w + x) * 4];
                colours.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)colours.size();
    }

    // Relative luminance (WCAG) of the picture's pixel at screen point (x, y).
    double Luminance(int x, int y) const
    {
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        const unsigned char* p = &m_pixels[((size_t)(h - 1 - y) * w + x) * 4];
        auto lin = [](unsigned char c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
    }
    // Contrast of a text with what lies behind it: the background is the
    // middle luminance of the box's outline, the text the pixel inside the
    // box that differs most from it; 0 when the box is not wholly on screen.
    double Contrast(const Box& b) const
    {
        if (b.x < 1 || b.y < 1 || b.Right() >= kScreenW - 1 || b.Bottom() >= kScreenH - 1 || b.w < 6 || b.h < 6)
            return 0;
        std::vector<double> ring;
        for (int x = b.x - 1; x <= b.Right(); ++x)
            ring.push_back(Luminance(x, b.y - 1)), ring.push_back(Luminance(x, b.Bottom()));
        for (int y = b.y; y < b.Bottom(); ++y)
            ring.push_back(Luminance(b.x - 1, y)), ring.push_back(Luminance(b.Right(), y));
        std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
        const double bg = ring[ring.size() / 2];
        double text = bg;
        for (int y = b.y; y < b.Bottom(); ++y)
            for (int x = b.x; x < b.Right(); ++x) {
                const double l = Luminance(x, y);
                if (std::fabs(l - bg) > std::fabs(text - bg))
                    text = l;
            }
        return (std::max(bg, text) + 0.05) / (std::min(bg, text) + 0.05);
    }

    std::vector<unsigned char> m_pixels;
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(LayoutSheets, EveryScreenInEnglishAndFrench)
{
    std::vector<Fault> faults;
    for (int language : {0, 1}) {
        SetLanguage(language);
        const std::string dir = ArtifactsDir() + "/" + kLanguageCode[language];
        mkdir(dir.c_str(), 0755);
        std::vector<std::string> pictures;
        for (int need = kNothing; need < kNeeds; ++need)
            for (int id = 0; id < CMenuFactory::kMenuCount; ++id) {
                if (NeedOf(id) != need || !MenuRegistry::CreatorOf(id))
                    continue;
                if (langIdx != language || m_game->GetLanguageIndex() != language)
                    SetLanguage(language);
                if (!Open(id))
                    continue;
                char name[32];
                std::snprintf(name, sizeof name, "/screen_%03d.png", id);
                EXPECT_GT(Picture(dir + name), 2) << "screen " << id << " shows almost nothing";
                pictures.push_back(dir + name);
                // Each text against what it is drawn on: WCAG's 4.5:1.
                Shot shot;
                PaintShot(id, shot);
                for (const Text& t : shot.texts) {
                    if (t.clipped)
                        continue;
                    const double ratio = Contrast(t.box);
                    if (ratio > 0 && ratio < 4.5) {
                        char buf[64];
                        std::snprintf(buf, sizeof buf, "contrast %.2f:1", ratio);
                        faults.push_back({id, language, kLowContrast, t.s, buf});
                    }
                }
                ASSERT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU) << "screen " << id << " left the menus";
            }
        std::sort(pictures.begin(), pictures.end());
        ASSERT_GT(pictures.size(), 100u);
#ifdef TOLVANE_CONTACTSHEET_BIN
        const std::string sheet = ArtifactsDir() + "/layout_sheet_" + kLanguageCode[language] + ".png";
        std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' -o '" + sheet + "'";
        for (const std::string& p : pictures)
            cmd += " '" + p + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::printf("contact sheet of %zu screens: %s\n", pictures.size(), sheet.c_str());
#endif
    }
    std::ostringstream report;
    int open = 0;
    for (const Fault& f : faults) {
        if (Excepted(f))
            continue;
        ++open;
        report << "screen " << f.screen << " " << kLanguageCode[f.language] << " " << kKindName[f.kind] << ": \""
               << f.text << "\" " << f.detail << "\n";
    }
    std::ofstream(ArtifactsDir() + "/layout_contrast_faults.txt") << report.str();
    std::printf("texts under 4.5:1 contrast: %zu (%d not excepted)\n", faults.size(), open);
    EXPECT_EQ(report.str(), "");
}

// The replay upload form, once the server's settings have come or failed:
// its labels lie over the bright pitch under the stands and must still stand
// out. The screen opens on its waiting page; the whole-screen sheet catches
// the form only when the settings fail before its picture is taken.
TEST_F(LayoutSheets, TheReplayUploadFormsLabelsStandOutFromTheBackground)
{
    enum { kUploadReplay = 107 };
    for (int language : {0, 1}) {
        SetLanguage(language);
        ASSERT_TRUE(Open(kUploadReplay));
        auto* menu = dynamic_cast<CUploadReplayMenu*>(m_f->GetCurrentMenu());
        ASSERT_NE(menu, nullptr);
        // The settings request goes to a server that is not there; its
        // failure ends the waiting page.
        for (int i = 0; i < 6000 && menu->GetUploadStage() == CUploadReplayMenu::kStageConfig; ++i) {
            Frame();
            usleep(10000);
        }
        ASSERT_NE(menu->GetUploadStage(), CUploadReplayMenu::kStageConfig)
            << "the settings request neither came back nor failed within a minute";
        Picture(ArtifactsDir() + "/upload_form_" + kLanguageCode[language] + ".png");
        Shot shot;
        PaintShot(kUploadReplay, shot);
        int labels = 0;
        for (const Text& t : shot.texts) {
            if (t.clipped || t.box.y < 60 || t.box.y > 430)
                continue;
            ++labels;
            const double ratio = Contrast(t.box);
            EXPECT_TRUE(ratio == 0 || ratio >= 4.5)
                << kLanguageCode[language] << " \"" << t.s << "\" contrast " << ratio << ":1";
        }
        EXPECT_GE(labels, 4) << "the form's labels were not drawn";
    }
}

// Button labels against their plates, measured on the picture: the offers'
// notice's NEXT, then, with the notice gone, each offer's CLUBS button.
TEST_F(LayoutSheets, TheOfferButtonsLabelsStandOutFromTheirPlates)
{
    SetLanguage(0);
    ASSERT_TRUE(Open(94));
    const std::string dir = ArtifactsDir();
    auto measure = [&](const char* stage, const std::string& word, int expected) {
        Picture(dir + "/offers_" + stage + ".png");
        Shot shot;
        PaintShot(94, shot);
        int seen = 0;
        for (const Text& t : shot.texts)
            if (t.s == word && !t.clipped) {
                // The command bar's NEXT stands on its own green plate.
                ++seen;
                EXPECT_GE(Contrast(t.box), 4.5) << stage << ": \"" << word << "\" at " << t.box.x << "," << t.box.y;
            }
        EXPECT_GE(seen, expected) << stage << ": \"" << word << "\"";
    };
    measure("notice", StringInGame::GetText(238), 2);
    // A tap on the notice's button puts the notice away.
    Touch(EngineObjects::TOUCH_BEGAN, 520, 365);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, 520, 365);
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_EQ(m_f->GetCurrentMenuId(), 94);
    measure("offers", StringInGame::GetText(1545), 3);
}

// The roster update's pages (the offer and its outcomes, the download and
// its outcomes) in every language: each page's own words, never the match
// statistics' title, and the popup holds all it shows: its header plate,
// its texts and its buttons lie inside the shaded box.
TEST_F(LayoutSheets, TheRosterUpdatePagesHaveTheirOwnTitleAndHoldTheirContents)
{
    enum { kStatisticsTitle = 1406 };
    struct Page {
        int screen, state;
        const char* name;
    };
    const Page pages[] = {
        {117, EDITOR_DB_CHECK_UP_TO_DATE, "check_up_to_date"}, {117, EDITOR_DB_CHECK_NEWER, "check_offer"},
        {117, EDITOR_DB_CHECK_ERROR, "check_error"},          {118, EDITOR_DB_UPDATE_DOWNLOADING, "update_download"},
        {118, EDITOR_DB_UPDATE_DONE, "update_done"},          {118, EDITOR_DB_UPDATE_FAILED, "update_failed"},
    };
    const std::string dir = ArtifactsDir() + "/roster";
    mkdir(dir.c_str(), 0755);
    for (int language = 0; language < kLanguages; ++language) {
        SetLanguage(language);
        const std::string statistics = StringInGame::GetText(kStatisticsTitle);
        std::set<std::string> titles;
        for (const Page& p : pages) {
            const std::string where = std::string(p.name) + " " + kLanguageCode[language];
            ASSERT_TRUE(Open(p.screen)) << where;
            CMenu* menu = m_f->GetCurrentMenu();
            if (auto* check = dynamic_cast<CEditorDBCheckingMenu*>(menu)) {
                // The server's answer has come: the sign-in is over.
                COnlineManager::Destory();
                check->SetOnlineSubState(p.state);
            }
            else if (auto* update = dynamic_cast<CEditorDBUpdatingMenu*>(menu))
                update->SetOnlineSubState(p.state);
            else
                FAIL() << where << ": not a database page";
            if (language < 2)
                Picture(dir + "/" + p.name + "_" + kLanguageCode[language] + ".png");
            Shot shot;
            PaintShot(p.screen, shot);
            m_f->m_bChangeLocked = false;
            const std::string title = TitleOf(shot);
            EXPECT_FALSE(title.empty()) << where;
            EXPECT_NE(title, statistics) << where;
            titles.insert(title);
            // The box: the last shaded rectangle before the popup's first
            // text; the popup ends where the bars across the screen are
            // painted over everything.
            int first = -1;
            for (const Text& t : shot.texts)
                if (t.font != 5 && (first < 0 || t.seq < first))
                    first = t.seq;
            const Region* box = nullptr;
            for (const Region& r : shot.regions)
                if (!r.image && r.seq < first && r.box.w < kScreenW - 100 && r.box.h >= 100 &&
                    (!box || r.seq > box->seq))
                    box = &r;
            ASSERT_NE(box, nullptr) << where;
            const Box& b = box->box;
            int end = INT32_MAX;
            for (const Region& r : shot.regions)
                if (r.seq > box->seq && r.box.w >= kScreenW - 100)
                    end = std::min(end, r.seq);
            auto inside = [&](const Box& x) {
                return x.x >= b.x && x.y >= b.y && x.Right() <= b.Right() && x.Bottom() <= b.Bottom();
            };
            auto text = [](const Box& x) {
                std::ostringstream o;
                o << x.x << "," << x.y << " " << x.w << "x" << x.h;
                return o.str();
            };
            int shown = 0;
            for (const Text& t : shot.texts) {
                if (t.seq < box->seq || t.seq > end || t.font == 5)
                    continue;
                ++shown;
                EXPECT_NE(t.s, statistics) << where;
                EXPECT_TRUE(inside(t.box)) << where << ": \"" << t.s << "\" at " << text(t.box) << " outside the box "
                                           << text(b);
            }
            // The header and the message (the Arabic table has no header
            // word yet, so at least the message).
            EXPECT_GE(shown, language == CFont::LANG_ARABIC ? 1 : 2) << where;
            for (const Region& r : shot.regions)
                if (r.seq > box->seq && r.seq < end && r.image && !r.glyph) {
                    EXPECT_TRUE(inside(r.box)) << where << ": art at " << text(r.box) << " outside the box " << text(b);
                }
        }
        // The check and the download are told apart by their titles.
        EXPECT_EQ(titles.size(), 2u) << kLanguageCode[language];
    }
}

// The hero's league choice: the codes of the chosen league's clubs under
// their flags, measured on the picture against what they stand on.
TEST_F(LayoutSheets, TheLeagueChoiceClubCodesStandOutFromTheirPlates)
{
    enum { kLeagueChoice = 93, kClubFont = 2, kClubsTop = 190 };
    for (int language : {0, 1}) {
        SetLanguage(language);
        ASSERT_TRUE(Open(kLeagueChoice));
        Picture(ArtifactsDir() + "/league_choice_" + kLanguageCode[language] + ".png");
        Shot shot;
        PaintShot(kLeagueChoice, shot);
        int codes = 0;
        for (const Text& t : shot.texts)
            if (t.font == kClubFont && t.box.y > kClubsTop && !t.clipped) {
                ++codes;
                EXPECT_GE(Contrast(t.box), 4.5) << kLanguageCode[language] << ": \"" << t.s << "\" at " << t.box.x
                                                << "," << t.box.y;
            }
        EXPECT_GE(codes, 7) << kLanguageCode[language];
    }
}

}  // namespace
