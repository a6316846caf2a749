// Two painters of the match set-up screens that the menu factory owns: the
// eight-value ability chart of a team panel (setup/Octagon.h) and the
// formation board. The formation board's drawing is added with the tactics
// screens.
#pragma once

#include "src/game/menus/setup/Octagon.h"

class CMenuFactory;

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
