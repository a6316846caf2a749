// Sprite sheet: a ".bsprite" layout (modules, frames, animations) over one to
// four colour variants of an image, painted through the 2D canvas, with 13
// animation slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CGraphics;
class CImage;
class CIndexedImage;

class ASprite {
public:
    enum { kSlots = 13, kMaxImages = 4 };
    enum { FLIP_X = 1, FLIP_Y = 2, ROTATE = 4 };
    // Frame-module records one paint call may visit, nested ones included.
    // Nesting depth alone does not bound the work: a frame that places another
    // frame (or itself) n times at every level costs about n^9 records. Real
    // frames need a few hundred.
    enum { kPaintBudget = 4096 };

    ASprite();
    ASprite(const char* name, float scale, int imageCount, bool flip);
    // An empty sprite that parses a layout already in memory.
    ASprite(const char* buffer, size_t size, int position);
    ~ASprite();

    void LoadSprite(const char* name, float scale);
    // Parses a layout from a buffer of `size` bytes starting at `position`;
    // false (and an empty layout) when the data is inconsistent.
    bool Load(const char* buffer, size_t size, int position);
    void LoadImage(const char* name, float scale, int count, bool flip);
    void SetImage(CIndexedImage* image, bool keyed);
    void SetCurrentPalette(int p) { m_currentPalette = p; }
    int GetCurrentPalette() const { return m_currentPalette; }
    CImage* GetCurrentImage() const { return m_pCurrentImage; }
    CImage* GetImageVariant(int i) const { return (i >= 0 && i < kMaxImages) ? m_images[i] : nullptr; }
    void SetCurrentImage(CImage* image) { m_pCurrentImage = image; }
    bool IsNull() const { return m_nModules == 0 && m_frameCount == 0; }

    int GetModuleCount() const { return m_nModules; }
    int GetFrameCount() const { return m_frameCount; }
    int GetAnimationCount() const { return m_animCount; }

    int GetModuleWidth(int m) const;
    int GetModuleHeight(int m) const;
    int GetFModules(int f) const;
    int GetFrameWidth(int f) const;
    int GetFrameHeight(int f) const;
    int GetFrameCollisionLeft(int f) const;
    int GetFrameCollisionTop(int f) const;
    int GetFrameCollisionRight(int f) const;
    int GetFrameCollisionBottom(int f) const;
    int GetFrameModuleX(int f, int i) const;
    int GetFrameModuleY(int f, int i) const;
    int GetFrameModuleWidth(int f, int i) const;
    int GetFrameModuleHeight(int f, int i) const;
    int GetAFrames(int a) const;
    int GetAnimFrame(int a, int k) const;
    int GetAFrameTime(int a, int k) const;
    void GetModuleRect(int* out, int m, int x, int y) const;
    void GetFModuleRect(int* out, int f, int i) const;
    void GetFrameRect(int* out, int f, int x, int y, int flags, int hotX, int hotY) const;
    void GetAFrameRect(int* out, int a, int k, int x, int y, int flags, int hotX, int hotY) const;

    void PaintModule(CGraphics* g, int m, int x, int y, int flags);
    void PaintFModule(CGraphics* g, int f, int i, int x, int y, int flags, int hotX, int hotY);
    void PaintFrame(CGraphics* g, int f, int x, int y, int flags, int hotX, int hotY);
    void PaintAFrame(CGraphics* g, int a, int k, int x, int y, int flags, int hotX, int hotY);
    int PaintAndUpdateCurrentAnimation(CGraphics* g, int slot, int x, int y, int flags, int hotX, int hotY);
    int PaintAndUpdateCurrentAnimation(CGraphics* g, int x, int y, int flags, int hotX, int hotY);
    // The work painting has done on this sprite so far: frames entered and
    // frame-module records read, nested ones included.
    uint64_t PaintVisits() const { return m_paintVisits; }

    void SetCurrentAnimation(int slot, int animation, bool loop);
    void SetCurrentAnimation(int animation, bool loop);
    int GetCurrentAnimation(int slot) const;
    int GetCurrentAnimation() const { return GetCurrentAnimation(0); }
    int GetCurrentAnimationFrame(int slot) const;
    int GetCurrentAnimationFrame() const { return GetCurrentAnimationFrame(0); }
    bool IsAnimationDone(int slot) const;
    bool IsAnimationDone() const { return IsAnimationDone(0); }
    // The step PaintAndUpdateCurrentAnimation takes after painting: one tick
    // of the slot's current frame, then the next frame once its time is up.
    void StepAnimation(int slot);

    // A program that draws a frame only when something on it changes keeps
    // the animations it does not draw moving: every slot that painting moved
    // on since ClearAnimationWatch is watched (its sprite leaves the watch
    // when deleted). For a tick whose frame is not drawn,
    // StepWatchedAnimations steps each watched slot as its paint would have,
    // unless one of them would then show another frame than it last painted
    // (or a one-shot animation would finish, which the screens act on when
    // they draw): then nothing steps and the answer is true (draw this tick).
    // With mayDraw false (a still screen that shows its animations at a
    // lower rate than they run) the tick is not drawn whatever the slots
    // show: each slot steps all the same, so that the animation keeps its
    // time and the next drawing shows the frame it has reached, except a
    // slot whose step would finish a one-shot animation, which waits for
    // that drawing; the answer is then false.
    static void ClearAnimationWatch();
    static bool StepWatchedAnimations(bool mayDraw = true);
    static size_t WatchedAnimationCount();

    // Canvas transform code of a set of flip/rotate flags.
    static int FlagsToTransform(int flags);

    ASprite(const ASprite&) = delete;
    ASprite& operator=(const ASprite&) = delete;

private:
    void Clear();
    bool ValidFrame(int f) const { return f >= 0 && f < m_frameCount; }
    bool ValidAnim(int a) const { return a >= 0 && a < m_animCount; }
    const uint8_t* FModule(int f, int i) const;
    const int16_t* AFrame(int a, int k) const;
    // One paint call (PaintFrame, PaintFModule, PaintAFrame) visits at most a
    // fixed number of frame-module records, nested ones included; `budget`
    // counts down what is left (-1 once it has run out).
    void PaintFrameDepth(CGraphics* g, int f, int x, int y, int flags, int hotX, int hotY, int depth, int* budget);
    void PaintFModuleDepth(CGraphics* g, int f, int i, int x, int y, int flags, int hotX, int hotY, int depth,
                           int* budget);
    // The slot's frame and timer after one more tick from frame and timer,
    // and whether a one-shot animation would be finished there.
    void NextStep(int slot, int& frame, int& timer) const;
    bool DoneAt(int slot, int frame, int timer) const;
    // Takes one record from the budget; false (with one printed line per
    // sprite) when it is spent.
    bool Spend(int* budget, int f);

    int m_nModules = 0;
    std::vector<int16_t> m_moduleX, m_moduleY;
    std::vector<uint16_t> m_moduleW, m_moduleH;
    int m_frameCount = 0;
    std::vector<uint8_t> m_frameFMCount;
    std::vector<int16_t> m_frameFMFirst;
    std::vector<int16_t> m_frameRects;  // 4 per frame
    std::vector<int8_t> m_frameColl;    // 4 per frame
    int m_fmCount = 0;
    std::vector<uint8_t> m_fmodules;  // 6-byte records
    int m_afCount = 0;
    int m_animCount = 0;
    std::vector<uint8_t> m_animAFCount;
    std::vector<int16_t> m_animAFFirst;
    std::vector<int16_t> m_aframes;  // 5 per record
    int m_currentPalette = 0;
    CImage* m_pCurrentImage = nullptr;
    CImage* m_images[kMaxImages] = {};
    int m_slotAnim[kSlots] = {};
    int m_slotFrame[kSlots] = {};
    int m_slotTimer[kSlots] = {};
    uint8_t m_slotLoop[kSlots] = {};
    uint8_t m_ownsImages = 0;
    bool m_budgetWarned = false;
    uint64_t m_paintVisits = 0;
    float m_scale = 1.0f;
};
