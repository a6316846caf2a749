/*
 * Holds the WAVE header and its linked list of data chunks, which the cursors of one decoder
 * share. The destructor frees the list, so cursors, which point to the header, must not outlive
 * their decoder.
 */
#include "engine/murv/src/DecoderMSWav.h"

#include "engine/murv/src/DecoderMSWavCursor.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

bool WaveChunk::AddNode(int32_t offset, int32_t size)
{
    DataNode* node = MurvNew<DataNode>();
    if (!node) return false;
    node->offset = offset;
    node->size = size;
    // Following the addresses of the next pointers treats an empty list like a filled one: the
    // node lands in dataList or in the last node's next.
    DataNode** tail = &dataList;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
    return true;
}

void WaveChunk::DropNodes()
{
    while (dataList) {
        // Read before the node is freed. The loop leaves dataList null, so a repeated call does
        // nothing.
        DataNode* next = dataList->next;
        MurvDelete(dataList);
        dataList = next;
    }
}

DecoderMSWav::~DecoderMSWav()
{
    m_header.DropNodes();
}

DecoderCursorInterface* DecoderMSWav::CreateNewCursor(StreamCursorInterface* streamCursor)
{
    return MurvNew<DecoderMSWavCursor>(this, streamCursor);
}

void DecoderMSWav::DestroyCursor(DecoderCursorInterface* cursor)
{
    MurvDelete(cursor);
}

DecoderInterface* DecoderMSWavFactory(void*)
{
    return MurvNew<DecoderMSWav>();
}

}  // namespace murv
