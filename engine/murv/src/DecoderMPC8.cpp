/*
 * Makes Musepack decoders and their cursors, and turns float samples into 16-bit PCM. The decoder
 * itself holds just an optional sampling rate for its cursors to report.
 */
#include "engine/murv/src/DecoderMPC8.h"

#include "engine/murv/src/DecoderMPC8Cursor.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

DecoderMPC8::DecoderMPC8(const DecoderMPC8Params* params)
{
    if (params) m_sampleRate = params->sampleRate;
}

DecoderCursorInterface* DecoderMPC8::CreateNewCursor(StreamCursorInterface* streamCursor)
{
    if (!streamCursor) return nullptr;
    return MurvNew<DecoderMPC8Cursor>(this, streamCursor);
}

void DecoderMPC8::DestroyCursor(DecoderCursorInterface* cursor)
{
    MurvDelete(cursor);
}

DecoderInterface* DecoderMPC8Factory(void* params)
{
    return MurvNew<DecoderMPC8>(static_cast<const DecoderMPC8Params*>(params));
}

void ConvertFloatToShort(const float* in, short* out, int count)
{
    for (int i = 0; i < count; ++i) {
        // 0.5 becomes 16384 and -1.0 becomes -32768, but 1.0 scales to 32768, one more than a
        // short can hold, and is therefore held at 32767.
        const float v = in[i] * 32768.0f;
        // Compared as floats first: a huge or NaN sample has no integer value.
        if (v >= 32767.0f) out[i] = 32767;
        else if (v <= -32768.0f) out[i] = -32768;
        else if (v != v) out[i] = 0;
        else out[i] = (short)(int)v;
    }
}

}  // namespace murv
