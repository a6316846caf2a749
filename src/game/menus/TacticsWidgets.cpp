#include "src/game/menus/TacticsWidgets.h"

bool COctagon::s_bTextureLoaded = false;

COctagon::COctagon() : m_values{} {}

void COctagon::LoadTexture() { s_bTextureLoaded = true; }

void COctagon::UnloadTexture() { s_bTextureLoaded = false; }
