// Shared state of the sample-data generator: the output folder and the
// archives that the generator steps fill before they are written.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/PakWriter.h"

namespace gendata {

struct GenContext {
    std::string outDir;     // data directory being written, ends with '/'
    std::string sourceDir;  // the source tree (for files copied as they are), ends with '/'
    tools::PakWriter res;   // "res.pak": all read-only game data
    tools::PakWriter db;    // "res_db.pak": the team and player database

    // Writes a plain file under outDir (folders are created); false on failure.
    bool WriteFile(const std::string& relPath, const std::vector<uint8_t>& bytes) const;
};

using StepFn = bool (*)(GenContext&);

// Each family of data registers one step from its own source file:
//   static gendata::StepRegistrar reg("texts", 100, GenTexts);
// Steps run in ascending order; a step adds its files to the archives or writes
// them under outDir, and returns false (after printing why) on failure.
struct StepRegistrar {
    StepRegistrar(const char* name, int order, StepFn fn);
};

}  // namespace gendata
