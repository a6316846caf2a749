// Two painters of the match set-up screens that the menu factory owns: the
// eight-value ability chart of a team panel and the formation board. This
// version holds their data and the shared chart texture's load state; their
// drawing is added with the match and tactics screens.
#pragma once

class CMenuFactory;

class COctagon {
public:
    enum { kValueCount = 8 };

    COctagon();
    ~COctagon() {}

    // Loads and frees the texture shared by every chart.
    static void LoadTexture();
    static void UnloadTexture();
    static bool IsTextureLoaded() { return s_bTextureLoaded; }

    int m_values[kValueCount];

private:
    static bool s_bTextureLoaded;
};

class CFormationPreview {
public:
    explicit CFormationPreview(CMenuFactory* factory) : m_pMenuFactory(factory) {}
    ~CFormationPreview() {}

    CFormationPreview(const CFormationPreview&) = delete;
    CFormationPreview& operator=(const CFormationPreview&) = delete;

    CMenuFactory* GetMenuFactory() const { return m_pMenuFactory; }

private:
    CMenuFactory* m_pMenuFactory;
};
