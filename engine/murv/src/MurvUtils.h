// Loading a sound file into the engine: the stream is always a file (stream
// type 1); the decoder type is given or chosen from the file's extension, and
// the loaded source can be converted into memory.
#pragma once

#include "engine/murv/src/DataHandle.h"
#include "engine/murv/src/DataObj.h"

namespace murv {

class MurvUtils {
public:
    static DataHandle LoadDataSourceFromFile(const char* path, int decoderType, int group);
    // Loaded, then copied into memory; the file-backed source is released.
    static DataHandle LoadDataSourceFromFileToRAM(const char* path, int decoderType, int group);
    // Loaded, then decoded into raw PCM in memory; the file-backed source is released.
    static DataHandle LoadDataSourceFromFileAsRAW(const char* path, int decoderType, int group);
    // 0x10000: deferred load with the flags; else bit 0: into memory; else
    // exactly 2: as raw PCM; else a plain load.
    static DataHandle LoadDataSourceFromFileEx(const char* path, int decoderType, MurvSourceLoadingFlags flags,
                                               int group);
    // Decoder type from the last three characters of the path ("wav" 1,
    // "ogg" 2, "mpc" 3, "mvn" 4, any letter case); others give an invalid handle.
    static DataHandle LoadDataSourceFromFileAutoDetectDecoder(const char* path, int group);
    static DataHandle LoadDataSourceFromFileAutoDetectDecoderEx(const char* path, int group,
                                                                MurvSourceLoadingFlags flags,
                                                                DataHandleUserData* userData);
    // The decoder type of a path's extension, or -1.
    static int DecoderTypeFromExtension(const char* path);
};

}  // namespace murv
