/*
 * Builds Ogg Vorbis decoders and cursors with the engine's allocator, to which DestroyCursor gives
 * the cursors back.
 */
#include "engine/murv/src/DecoderStbVorbis.h"

#include "engine/murv/src/DecoderStbVorbisCursor.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

DecoderStbVorbis::~DecoderStbVorbis() {}

DecoderCursorInterface* DecoderStbVorbis::CreateNewCursor(StreamCursorInterface* streamCursor)
{
    // Without a stream the caller gets null, not a cursor that failed to open.
    if (!streamCursor) return nullptr;
    return MurvNew<DecoderStbVorbisCursor>(this, streamCursor);
}

void DecoderStbVorbis::DestroyCursor(DecoderCursorInterface* cursor)
{
    MurvDelete(cursor);
}

DecoderInterface* DecoderStbVorbisFactory(void*)
{
    return MurvNew<DecoderStbVorbis>();
}

}  // namespace murv
