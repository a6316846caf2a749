// The one-player career's record in the save file.
#include "src/game/modes/career/BecomeLegend.h"

// TODO(record): placeholders until the record lands.
void CBecomeLegend::Save(CStream&, bool) {}
void CBecomeLegend::Load(CStream&, bool, bool) {}
