// Running totals of the big memory holders of the program, kept by the code
// that allocates them: texture storage handed to the GL (counted per texture
// name and level, as uploaded), sound data held in memory (files read whole
// and sounds decoded to raw samples) and archive records unpacked into
// memory streams. Each kind has its bytes held now and the most it held.
// Setting TOLVANE_MEMORY_REPORT to 1 prints Report() when the program ends.
#pragma once

#include <cstdint>
#include <string>

namespace memtally {

enum Kind { kTextures = 0, kSounds, kArchiveRecords, kKindCount };

// Names as Report() prints them.
const char* KindName(Kind kind);

void Add(Kind kind, int64_t bytes);
void Remove(Kind kind, int64_t bytes);
int64_t Held(Kind kind);
int64_t Peak(Kind kind);

// The storage of one level of one GL texture: a new size for a level
// replaces the one counted before; dropping a texture drops all its levels.
void SetTextureLevel(unsigned name, int level, int64_t bytes);
void DropTexture(unsigned name);
// Textures alive now.
int TextureCount();

// One line: "memory held (peak): textures 12.3 MB (40.1 MB), ...".
std::string Report();
// Back to zero (for tests).
void Reset();

}  // namespace memtally
