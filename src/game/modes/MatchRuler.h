// The interface of the competition rulers that the tournament store creates
// and owns. The rulers themselves and their operations come with the
// competitions; the store owns one, writes its record into the type's slot
// of the save file and reads it back.
#pragma once

#include "src/game/modes/Serialable.h"

class IMatchRuler : public ISerialable {
public:
    ~IMatchRuler() override {}
    // Whether the store saves the competition on its own after each round
    // (set when a competition starts without a saved game).
    virtual void SetAutoSave(bool on) { m_bAutoSave = on; }
    virtual bool GetAutoSave() const { return m_bAutoSave; }

private:
    bool m_bAutoSave = false;
};
