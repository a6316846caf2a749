// Drawing of a trophy cup for the cabinet's detail page: the fixed camera,
// one directional light, a bright metal material and the cup's model matrix
// (spun about its vertical axis, tilted, scaled and moved into view).
#pragma once

#include <memory>

class CGame;
class CM3DXMesh;
class CM3DTexture2;

namespace CupRender {

// The texture of a won cup ("pvr/NN.pvr"), with mipmapped minification;
// null when the file is missing.
std::unique_ptr<CM3DTexture2> LoadTexture(const char* name);

// A plain 0.3 grey texture for the silhouette of a cup not won: the 3D layer
// lights a mesh from its material and texture, not from the draw colour.
std::unique_ptr<CM3DTexture2> MakeSilhouetteTexture();

// Draws the mesh (nothing without one): white and textured, or the 0.3 grey
// silhouette. `scale` is the uniform scale, `ty` the height (16.16) and
// `angle` the spin in 4096 steps a turn.
void Draw(CGame* game, CM3DXMesh* mesh, CM3DTexture2* texture, bool textured, int scale, int ty, int angle);

}  // namespace CupRender
