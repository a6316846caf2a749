// The background of the editor's older-style lists (screens 69, 113 and 114),
// which the framework leaves undrawn: the menus' default picture and a light
// band behind the dark title.
#pragma once

class CGraphics;
class CMenuFactory;

namespace EditorBackground {

void Draw(CGraphics* g, CMenuFactory* factory);

}  // namespace EditorBackground
