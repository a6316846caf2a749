/*
 * Allocates the raw PCM decoder and its cursors with the engine's allocator; the factory copies
 * the caller's TrackParams into the decoder and returns null without them.
 */
#include "engine/murv/src/DecoderRaw.h"

#include "engine/murv/src/DecoderRawCursor.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

DecoderCursorInterface* DecoderRaw::CreateNewCursor(StreamCursorInterface* streamCursor)
{
    return MurvNew<DecoderRawCursor>(this, streamCursor);
}

void DecoderRaw::DestroyCursor(DecoderCursorInterface* cursor)
{
    MurvDelete(cursor);
}

DecoderInterface* DecoderRawFactory(void* params)
{
    if (!params) return nullptr;
    return MurvNew<DecoderRaw>(*static_cast<TrackParams*>(params));
}

}  // namespace murv
