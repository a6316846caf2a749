// The eight-axis ability chart of the team panels and player screens: eight
// values, one per axis, make a polygon inside a fixed octagonal frame with a
// label at each corner. A small value object; one border texture, shared by
// every chart, is loaded by the menu factory.
#pragma once

#include <memory>

class CGraphics;
class CFont;
class CM3DTexture2;

class COctagon {
public:
    enum { kValueCount = 8, kPointCount = 9 };
    // Axis order of the eight values and vertices.
    enum Axis { kUpLeft, kUp, kUpRight, kRight, kDownRight, kDown, kDownLeft, kLeft };
    // Text ids of the corner labels, by axis.
    static const int kLabelText[kValueCount];
    // Font anchor of each corner label, by axis.
    static const int kLabelAnchor[kValueCount];

    struct Point {
        int x, y;
    };

    COctagon();
    ~COctagon() {}

    // Fills the value polygon from eight abilities and the frame octagon for
    // the scale. The caller's eight values are rewritten in place with the
    // rescaled values 2 x max(v - 67, 0).
    void Init(int* values, float scale);
    // The filled chart (textured triangles from the centre) and its labels.
    void Paint(CGraphics* g, CFont* font, int x, int y, int argb);
    // The outlined chart and its labels.
    void Paint2D(CGraphics* g, CFont* font, int x, int y, int argb);
    // The eight labels at the frame corners around a centre.
    void DrawAbilityText(CGraphics* g, CFont* font, int cx, int cy);

    // Axis and diagonal distance of a rescaled value before scaling.
    static int AxisDistance(int v) { return (27 * v) / 87 + 7; }
    static int DiagonalDistance(int v) { return (int)((float)v * 15.5f / 87.0f + 5.0f); }

    // Loads the shared border texture once; frees it.
    static void LoadTexture();
    static void UnloadTexture();
    static bool IsTextureLoaded() { return m_pBorderTexture != nullptr; }

    const Point* ValuePolygon() const { return m_points; }
    const Point* FramePolygon() const { return m_frame; }
    float GetScale() const { return m_fScale; }

    static std::unique_ptr<CM3DTexture2> m_pBorderTexture;

private:
    Point m_points[kPointCount];
    float m_fScale;
    Point m_frame[kPointCount];
};
