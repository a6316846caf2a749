/*
 * Turns a file path into an engine data source, optionally rebuilt in memory. The routes that load
 * at once go through LoadDataSourceFromFile; the memory variants then convert the result and
 * release the file-backed source, so the caller gets a single handle. The extension routes settle
 * the decoder type first, and the deferred route hands its flags to the engine instead of
 * converting here. No state is kept between calls: a load fetches the engine anew, so the engine
 * has to exist by then, else the result is a default DataHandle.
 */
#include "engine/murv/src/MurvUtils.h"

#include <cstring>

#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/MurvEngine.h"
#include "engine/murv/src/StreamInterface.h"

namespace murv {

namespace {

// Folds only A to Z, so the result does not depend on the locale. There is no stop at a
// terminator: both strings must have n readable characters.
bool SameLettersIgnoringCase(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Converts `first` with `convert` and releases `first`.
DataHandle ConvertAndRelease(MurvEngine* engine, DataHandle& first, DataHandle (MurvEngine::*convert)(DataHandle&))
{
    // The first source is the input of the conversion, so its release has to come afterwards.
    DataHandle converted = (engine->*convert)(first);
    engine->ReleaseDatasource(first);
    return converted;
}

}  // namespace

int MurvUtils::DecoderTypeFromExtension(const char* path)
{
    if (!path) return -1;
    size_t length = std::strlen(path);
    // With fewer than three characters the pointer below would start before the string. No dot is
    // asked for: a path ending in "xwav" counts as wav.
    if (length < 3) return -1;
    const char* ext = path + length - 3;
    static const struct {
        const char* ext;
        int type;
    } kExtensions[] = {
        {"wav", DECODER_TYPE_MSWAV},
        {"ogg", DECODER_TYPE_STB_VORBIS},
        {"mpc", DECODER_TYPE_MPC8},
        {"mvn", DECODER_TYPE_NATIVE},
    };
    for (const auto& e : kExtensions) {
        if (SameLettersIgnoringCase(ext, e.ext, 3)) return e.type;
    }
    return -1;
}

DataHandle MurvUtils::LoadDataSourceFromFile(const char* path, int decoderType, int group)
{
    MurvEngine* engine = MurvEngine::GetMurvEngine();
    if (!engine || !path) return DataHandle();
    return engine->LoadDataSource(STREAM_TYPE_CFILE, const_cast<char*>(path), decoderType, nullptr, group);
}

DataHandle MurvUtils::LoadDataSourceFromFileToRAM(const char* path, int decoderType, int group)
{
    DataHandle first = LoadDataSourceFromFile(path, decoderType, group);
    MurvEngine* engine = MurvEngine::GetMurvEngine();
    if (!engine) return DataHandle();
    return ConvertAndRelease(engine, first, &MurvEngine::ConvertToRamBufferSource);
}

DataHandle MurvUtils::LoadDataSourceFromFileAsRAW(const char* path, int decoderType, int group)
{
    DataHandle first = LoadDataSourceFromFile(path, decoderType, group);
    MurvEngine* engine = MurvEngine::GetMurvEngine();
    if (!engine) return DataHandle();
    return ConvertAndRelease(engine, first, &MurvEngine::ConvertToRawSource);
}

DataHandle MurvUtils::LoadDataSourceFromFileEx(const char* path, int decoderType, MurvSourceLoadingFlags flags,
                                               int group)
{
    const unsigned int bits = (unsigned int)flags;
    // The deferred bit is tested first and wins over the others; the whole flag word goes along to
    // the engine.
    if (bits & MURV_SOURCE_LOAD_ASYNC) {
        MurvEngine* engine = MurvEngine::GetMurvEngine();
        if (!engine || !path) return DataHandle();
        return engine->LoadDataSourceAsync(STREAM_TYPE_CFILE, const_cast<char*>(path), decoderType, nullptr, group,
                                           flags);
    }
    if (bits & MURV_SOURCE_LOAD_TO_RAM) return LoadDataSourceFromFileToRAM(path, decoderType, group);
    // Compared as a whole value, so a word with further bits set falls through to the plain load.
    if (bits == MURV_SOURCE_LOAD_AS_RAW) return LoadDataSourceFromFileAsRAW(path, decoderType, group);
    return LoadDataSourceFromFile(path, decoderType, group);
}

DataHandle MurvUtils::LoadDataSourceFromFileAutoDetectDecoder(const char* path, int group)
{
    const int type = DecoderTypeFromExtension(path);
    if (type < 0) return DataHandle();
    return LoadDataSourceFromFile(path, type, group);
}

DataHandle MurvUtils::LoadDataSourceFromFileAutoDetectDecoderEx(const char* path, int group,
                                                                MurvSourceLoadingFlags flags,
                                                                DataHandleUserData* userData)
{
    DataHandle handle = LoadDataSourceFromFileAutoDetectDecoder(path, group);
    MurvEngine* engine = MurvEngine::GetMurvEngine();
    // After a failed load there is nothing to convert or tag: the handle goes back as it is and
    // userData is not used.
    if (!engine || !engine->IsValid(handle)) return handle;
    if ((unsigned int)flags == MURV_SOURCE_LOAD_TO_RAM) {
        handle = ConvertAndRelease(engine, handle, &MurvEngine::ConvertToRamBufferSource);
    } else if ((unsigned int)flags == MURV_SOURCE_LOAD_AS_RAW) {
        handle = ConvertAndRelease(engine, handle, &MurvEngine::ConvertToRawSource);
    }
    // Set last, because a conversion yields a new handle and releases the old one; the data has to
    // go on the handle returned.
    if (userData) engine->SetUserData(handle, *userData);
    return handle;
}

}  // namespace murv
