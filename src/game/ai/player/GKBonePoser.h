// Where the goalkeeper's bones are in a pose. The save choice poses the
// keeper's model in a save clip and reads his finger and toe points; the
// real source reads them from the presenter's skinned mesh, a test gives a
// table of its own.
#pragma once

#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/M3DXVector.h"

class CPlayer;

class IGKBonePoser {
public:
    virtual ~IGKBonePoser() {}
    // The bone point (model units, scaled for the keeper's height) of the
    // keeper's current clip (his action record) at clip time `time` (the
    // interpolators' units: twice the action time). `scale` is the model
    // scale for his height.
    virtual M3DXVector3 BonePoint(CPlayer& keeper, BONE_PATCH_FRAME bone, int time, float scale) = 0;
};
