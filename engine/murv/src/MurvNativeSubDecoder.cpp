/*
 * Turns music state changes into a sequence of overlapping segments and mixes them into 16-bit
 * output. SetState records the request and either starts the change at once, sets a switch point,
 * or leaves it to the next segment boundary; Decode and PassEnd later carry out what was left
 * waiting. All of these end in UpdateSegmentsStates, which picks the next playlist element and
 * shifts the slots from current to old to dying. Decode then reads one slot straight into the
 * caller's buffer or sums several in a 32-bit buffer shared by all players, and retires stopped
 * slots last. Derived classes supply the reading and own the pool of reader buffers that slots
 * refer to by index.
 */
#include "engine/murv/src/MurvNativeSubDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

// Shared by all players and grown on demand, so its contents mean something only within one
// MixMultipleSegments call.
int32_t* MurvNativeSubDecoder::s_pMixingBuffer = nullptr;
int MurvNativeSubDecoder::s_nbSamplesMixingBuffer = 0;
int MurvNativeSubDecoder::s_players = 0;

namespace {

int32_t ClampToInt32(int64_t v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int32_t)v;
}

}  // namespace

// The stream, decoder and playlists are kept as plain pointers and not freed by the destructor, so
// they must outlive the player. The sample size is fixed at 16 bits whatever the format tag,
// because the mixer works on int16_t samples.
MurvNativeSubDecoder::MurvNativeSubDecoder(StreamCursorInterface* streamCursor, DecoderNative* decoder,
                                           NativePlaylistsManager* playlists)
    : m_stream(streamCursor), m_decoder(decoder), m_playlists(playlists)
{
    ++s_players;
    const NativeChunks& c = decoder->chunks;
    m_formatTag = c.formatTag;
    m_channels = c.channels;
    m_sampleRate = (int)c.sampleRate;
    m_blockAlign = c.blockAlign;
    m_bitsPerSample = 16;
    m_audioDataOffset = c.audioDataOffset;
    m_segmentCount = decoder->segments.count;
    EmptySlot(&m_dying, SEGMENT_ROLE_DYING);
    EmptySlot(&m_old, SEGMENT_ROLE_OLD);
    EmptySlot(&m_current, SEGMENT_ROLE_CURRENT);
}

MurvNativeSubDecoder::~MurvNativeSubDecoder()
{
    if (--s_players == 0) Clean();
}

void MurvNativeSubDecoder::Clean()
{
    MurvFree(s_pMixingBuffer);
    s_pMixingBuffer = nullptr;
    s_nbSamplesMixingBuffer = 0;
}

TrackParams MurvNativeSubDecoder::GetTrackParams() const
{
    // The length is the sum of all segments, each counted once; it says nothing about how long the
    // music plays, which depends on playlists, passes and state changes.
    TrackParams p;
    p.channels = m_channels;
    p.sampleRate = m_sampleRate;
    p.bitsPerSample = m_bitsPerSample;
    int64_t total = 0;
    for (const AudioSegment& s : m_decoder->segments.segments) total += s.length;
    p.samples = total > INT_MAX ? INT_MAX : (int)total;
    return p;
}

int32_t MurvNativeSubDecoder::Cue(int32_t segment, int role) const
{
    // An unknown segment or a cue the list does not have reads as frame 0, so callers can do cue
    // arithmetic without checking first.
    if (!ValidSegment(segment)) return 0;
    const CueList& list = m_decoder->cues[(size_t)segment];
    return role >= 0 && (size_t)role < list.size() ? list[(size_t)role] : 0;
}

int32_t MurvNativeSubDecoder::LastFrame(int32_t segment) const
{
    if (!ValidSegment(segment)) return 0;
    const CueList& list = m_decoder->cues[(size_t)segment];
    return list.empty() ? 0 : list.back();
}

const TransitionRule* MurvNativeSubDecoder::Rule(int32_t index) const
{
    if (index < 0 || index >= m_decoder->rules.count) return nullptr;
    return &m_decoder->rules.rules[(size_t)index];
}

int32_t MurvNativeSubDecoder::SecondsToFrames(float seconds) const
{
    const double v = (double)m_sampleRate * (double)seconds;
    // NaN has to be caught before the limits, since it fails both comparisons and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    const double limit = (double)(1 << 30);
    if (v > limit) return 1 << 30;
    if (v < -limit) return -(1 << 30);
    return (int32_t)v;
}

void MurvNativeSubDecoder::EmptySlot(SegmentState* slot, int32_t role)
{
    *slot = SegmentState();
    // The slot's reader buffer index is overwritten with -1 and not released here, which is why
    // StopSegment releases it first.
    slot->role = role;
}

// ---------------------------------------------------------------------------
// States and transitions

void MurvNativeSubDecoder::SetState(int32_t s)
{
    // Before the first segment m_currentState is -1, no transition is looked up and playback
    // starts at once. Later the rule comes from the table cell at row m_currentState, column s.
    // The playlist must be set before either call below, because both read m_requestedPlaylist.
    m_requestedState = s;
    if (m_currentState >= 0) {
        // A missing row or cell of the transition table means "no rule".
        const TransitionParams* t = nullptr;
        if ((size_t)m_currentState < m_decoder->transitions.size()) {
            const TransitionRow& row = m_decoder->transitions[(size_t)m_currentState];
            if (s >= 0 && (size_t)s < row.size()) t = &row[(size_t)s];
        }
        m_currentRule = t ? t->rule : -1;
        m_resetFlag = t ? t->reset : 0;
    }
    m_requestedPlaylist = s >= 0 && s < m_decoder->states.count ? m_decoder->states.playlists[(size_t)s] : -1;
    if (Rule(m_currentRule)) {
        InterpretTransitionRule(m_currentRule);
    } else if (m_currentState < 0) {
        UpdateSegmentsStates();
    }
    // Otherwise the change waits for the next segment boundary.
}

void MurvNativeSubDecoder::InterpretTransitionRule(int32_t r)
{
    // A rule with sync 0, or a requested playlist with no next element, switches immediately.
    // Otherwise only the switch point is stored and Decode makes the change when the current
    // position gets there. With an exit cue at 96000 and a pre-rolled segment whose entry cue is
    // at 4800, the switch point is 91200.
    const TransitionRule* rule = Rule(r);
    if (rule && rule->sync != 0) {
        if (const PlaylistElement* p = m_playlists->PeekAtNextPlaylistElement(m_requestedPlaylist)) {
            // Wait for the exit cue; a pre-rolled segment starts early so that
            // its entry cue meets it.
            const int32_t exitCue = Cue(m_current.segment, CUE_EXIT);
            m_switchPoint = p->preRoll == 1 ? exitCue - Cue(p->segment, CUE_ENTRY) : exitCue;
            m_switchPointSet = true;
            return;
        }
    }
    UpdateSegmentsStates();
}

bool MurvNativeSubDecoder::IsExtraSegmentNeeded(const TransitionRule* rule) const
{
    // Tells whether the next segment needs a slot of its own beside the playing one. At this point
    // m_currentElement still describes the outgoing segment and m_nextElement the incoming one, so
    // without a rule an overlap comes from the first one's tail or the second one's pre-roll.
    if (m_activeCount == 0) return true;
    if (rule) return rule->sync != 0 || rule->fadeOut > 0.0f;
    return m_currentElement.tail == 1 || m_nextElement.preRoll == 1;
}

int MurvNativeSubDecoder::GetNextDyingSegmentLifeState() const
{
    // SEGMENT_LIFE_STOP here means that the last change has hardly been heard and can be taken
    // back: the current segment is still quieter than the old one, or is still in its pre-roll
    // before the entry cue. SEGMENT_LIFE_IDLE means it has to stand.
    if (m_activeCount > 1) {
        if (m_currentElement.kind == 1) {
            if (m_requestedState != m_currentState && m_current.gain < m_old.gain) return SEGMENT_LIFE_STOP;
        } else if (m_currentElement.preRoll == 1 && m_current.position < Cue(m_current.segment, CUE_ENTRY)) {
            return SEGMENT_LIFE_STOP;
        }
    }
    return SEGMENT_LIFE_IDLE;
}

void MurvNativeSubDecoder::SwapOldAndCurrentSegments()
{
    // The swap carries the role along with the rest of the slot, so both roles are written again;
    // MixSegmentInBuffer decides by role, not by which member it is given.
    std::swap(m_old, m_current);
    m_old.role = SEGMENT_ROLE_OLD;
    m_current.role = SEGMENT_ROLE_CURRENT;
}

void MurvNativeSubDecoder::ApplyTransitionRule(const TransitionRule* rule)
{
    // Fills m_nextElement for a change of state. Kind 1 carries the playlist parameters over and
    // takes the requested playlist's current element; other kinds take its next element, after a
    // reset if the transition asked for one. The rule's kind and preRoll then replace those of the
    // element.
    const int life = GetNextDyingSegmentLifeState();
    const PlaylistElement* e = nullptr;
    if (rule->kind == 1) {
        if (life == SEGMENT_LIFE_IDLE) {
            m_playlists->TransposePlaylistParameters(m_currentPlaylist, m_requestedPlaylist);
        } else {
            // The last change is taken back: the old segment becomes current
            // again and its playlist returns to where it was.
            if (m_previousPlaylist == m_currentPlaylist) m_playlists->SetPlaylistToPreviousState(m_previousPlaylist);
            m_playlists->TransposePlaylistParameters(m_previousPlaylist, m_requestedPlaylist);
            SwapOldAndCurrentSegments();
        }
        e = m_playlists->GetPlaylistElement(m_requestedPlaylist, PLAYLIST_SELECT_CURRENT);
        if (SecondsToFrames(rule->fadeOut) < 1) {
            for (SegmentState* slot : {&m_old, &m_dying}) {
                if (slot->life > SEGMENT_LIFE_IDLE) {
                    // The count is lowered here, ahead of the slot's removal, so that
                    // UpdateSegmentsStates sees the free places at once. SEGMENT_LIFE_STOP_COUNTED
                    // keeps StopSegment from lowering it a second time.
                    slot->life = SEGMENT_LIFE_STOP_COUNTED;
                    if (m_activeCount > 0) --m_activeCount;
                }
            }
        }
    } else {
        if (m_resetFlag) {
            m_playlists->ResetPlaylist(m_requestedPlaylist);
            m_resetFlag = 0;
        }
        e = m_playlists->GetPlaylistElement(m_requestedPlaylist, PLAYLIST_SELECT_NEXT);
    }
    if (e) {
        m_nextElement = *e;
        m_nextElement.kind = rule->kind;
        m_nextElement.preRoll = rule->preRoll;
    } else {
        m_nextElement.Reset();
    }
}

bool MurvNativeSubDecoder::UpdateSegmentsStates()
{
    const TransitionRule* rule = nullptr;
    // The rule counts only while a change is pending. m_currentRule is not cleared after a change,
    // but m_requestedState then equals m_currentState and this test passes over it.
    if (m_requestedState == m_currentState || m_currentState < 0 || !Rule(m_currentRule)) {
        const PlaylistElement* e = m_playlists->GetPlaylistElement(m_requestedPlaylist, PLAYLIST_SELECT_NEXT);
        if (e)
            m_nextElement = *e;
        else
            m_nextElement.Reset();
    } else {
        rule = Rule(m_currentRule);
        ApplyTransitionRule(rule);
    }

    bool restarted = false;
    if (ValidSegment(m_nextElement.segment)) {
        const bool extra = IsExtraSegmentNeeded(rule);
        // The count decides how far the slots shift. Going from 1 to 2 moves current to old; going
        // from 2 to 3 also moves old to dying, and that move must come first because
        // UpdateOldSegmentState overwrites m_old. If the count stays at 1, the current slot is
        // reused in place.
        if (extra && m_activeCount < 3) ++m_activeCount;
        if (m_activeCount >= 3) {
            UpdateDyingSegmentState(rule);
            UpdateOldSegmentState(rule);
        } else if (m_activeCount == 2) {
            UpdateOldSegmentState(rule);
        }
        UpdateCurrentSegmentState(rule, extra);
        InitializeCurrentDecodingBuffer();

        // Where the segment after this one takes over, when that is known now.
        m_switchPointSet = false;
        m_switchPoint = -1;
        if (m_current.passesLeft == 1) {
            if (const PlaylistElement* p = m_playlists->PeekAtNextPlaylistElement(m_requestedPlaylist)) {
                const int32_t exitCue = Cue(m_current.segment, CUE_EXIT);
                if (p->preRoll == 1) {
                    m_switchPoint = exitCue - Cue(p->segment, CUE_ENTRY);
                    m_switchPointSet = true;
                } else if (m_nextElement.tail == 1) {
                    // The segment starting now plays on past its exit cue.
                    m_switchPoint = exitCue;
                    m_switchPointSet = true;
                }
            }
        }
        restarted = true;
    } else {
        m_nextElement.Reset();
        UpdateCurrentSegmentState(nullptr, false);
    }

    // The history moves on only after the slots are updated, since the steps above read
    // m_currentElement, m_currentState and m_currentPlaylist as those of the outgoing segment.
    m_previousState = m_currentState;
    m_currentState = m_requestedState;
    m_oldElement = m_currentElement;
    m_currentElement = m_nextElement;
    m_previousRule = m_currentRule;
    m_previousPlaylist = m_currentPlaylist;
    m_currentPlaylist = m_requestedPlaylist;
    return restarted;
}

void MurvNativeSubDecoder::UpdateCurrentSegmentState(const TransitionRule* rule, bool)
{
    SegmentState& s = m_current;
    const int32_t seg = m_nextElement.segment;
    if (!ValidSegment(seg)) {
        // Nothing follows: the current segment plays to its end and stops.
        m_switchPointSet = false;
        m_switchPoint = -1;
        s.passesLeft = 1;
        s.initialPasses = 1;
        if (ValidSegment(s.segment)) s.life = SEGMENT_LIFE_FINISHING;
        return;
    }
    if (m_nextElement.kind == 1) {
        // Same place in another segment.
        s.segment = seg;
        s.end = Cue(seg, CUE_EXIT);
        // Position, passes, loop start and life stay as they were; only the segment, its end and
        // the byte position change. UpdateOldSegmentState copies m_current without clearing it, so
        // the position is still there to carry on from.
        s.bytePosition = GetBytePositionFromSampleOffset((unsigned)std::max<int32_t>(s.position, 0));
    } else {
        s.segment = seg;
        s.loopStart = m_nextElement.preRoll == 1 ? Cue(seg, CUE_START) : Cue(seg, CUE_ENTRY);
        if (m_switchOffset < 0) {
            // The pre-roll is late: start as far in as it is late.
            s.position = -m_switchOffset;
            m_switchOffset = 0;
        } else {
            s.position = s.loopStart;
        }
        s.end = Cue(seg, CUE_EXIT);
        s.initialPasses = s.passesLeft = m_nextElement.passes;
        s.tail = m_nextElement.tail;
        s.bytePosition = GetBytePositionFromSampleOffset((unsigned)s.position);
        s.life = SEGMENT_LIFE_PLAYING;
    }
    s.role = SEGMENT_ROLE_CURRENT;
    // A slot that handed its reader buffer to the old slot takes a free one.
    if (s.decodingBuffer < 0) s.decodingBuffer = GetDecodingBuffer();

    // Fade-in.
    s.delay = s.fadeLength = s.fadeLeft = s.step = s.gain = 0;
    const int32_t fadeLength = rule ? SecondsToFrames(rule->fadeIn) : 0;
    if (!rule || fadeLength < 1) return;
    const int32_t entry = Cue(seg, CUE_ENTRY);
    int64_t delay = 0;
    int32_t start = 0;
    // The rule gives the moment the fade ends, so the delay is that moment less the fade's length.
    // For sync 6 with pre-roll it is counted from the entry cue: an entry cue at 30000, a fade of
    // 24000 frames, fadeInEnd 0 and no switch offset give a delay of 6000, and full level is
    // reached at frame 30000.
    if (rule->sync == 0) {
        delay = SecondsToFrames(rule->fadeInEnd - rule->fadeIn);
        start = m_nextElement.kind == 1 ? s.position : (m_nextElement.preRoll == 1 ? 0 : entry);
    } else if (rule->sync == 6 && m_nextElement.kind == 0) {
        delay = (int64_t)SecondsToFrames(rule->fadeInEnd) - fadeLength + m_switchOffset;
        if (m_nextElement.preRoll == 1) {
            delay += entry;
            start = 0;
        } else {
            start = entry;
        }
    }
    int64_t length = fadeLength;
    // A fade that should have begun already loses the part that has passed: a delay of -300 with a
    // length of 1000 becomes a delay of 0 and a length of 700.
    if (delay < 0) {
        length += delay;
        if (length < 0) length = 0;
        delay = 0;
    }
    if (s.passesLeft == 1) {
        const int64_t limit = (int64_t)(rule->tail == 1 ? LastFrame(seg) : Cue(seg, CUE_EXIT)) + 1 - start;
        if (length > limit) length = limit;
    }
    if (length > 0) {
        s.delay = ClampToInt32(delay);
        s.fadeLength = s.fadeLeft = (int32_t)length;
        // The division truncates, so the ramp ends just under unity: over 48000 frames the step is
        // 22369 and the sum falls 29824 short. MixSegmentInBuffer sets the exact unity gain when
        // the fade is over.
        s.step = (int32_t)(kUnityGain / length);
        s.gain = 0;
    }
}

void MurvNativeSubDecoder::UpdateOldSegmentState(const TransitionRule* rule)
{
    // The old slot's reader buffer has to go back before the copy overwrites its index. The copy
    // then takes over the current slot's buffer, and the -1 below keeps two slots from holding the
    // same one.
    if (m_old.decodingBuffer >= 0) ReleaseDecodingBuffer(m_old.decodingBuffer);
    m_old = m_current;
    m_old.role = SEGMENT_ROLE_OLD;
    m_current.decodingBuffer = -1;  // the reader buffer went with the segment
    SegmentState& o = m_old;

    const int32_t fadeOut = rule ? SecondsToFrames(rule->fadeOut) : 0;
    // Without a fade the segment plays out its present pass at full level and then stops.
    if (!rule || fadeOut < 1) {
        o.passesLeft = o.initialPasses = 1;
        o.life = SEGMENT_LIFE_FINISHING;
        o.delay = o.fadeLength = o.fadeLeft = o.step = 0;
        return;
    }
    o.tail = rule->tail;
    const int32_t seg = o.segment;
    int32_t anchor = 0;
    const CueList* cues = ValidSegment(seg) ? &m_decoder->cues[(size_t)seg] : nullptr;
    // The anchor is the frame from which fadeOutDelay counts: the present position for sync 0, the
    // next cue for 4, the next cue listed after the exit cue for 5, and the exit cue itself for 6.
    // With sync 6, a position of 90000, an exit cue of 96000 and a delay of 1200 frames, the fade
    // begins in 7200 frames.
    switch (rule->sync) {
        case 0:
            anchor = o.position;
            break;
        case 4:
        case 5:
            if (cues) {
                for (size_t i = rule->sync == 5 ? CUE_EXIT + 1 : 0; i < cues->size(); ++i) {
                    if ((*cues)[i] > o.position) {
                        anchor = (*cues)[i];
                        break;
                    }
                }
            }
            break;
        case 6:
            anchor = Cue(seg, CUE_EXIT);
            break;
        default:
            break;
    }
    const int32_t delayFrames = SecondsToFrames(rule->fadeOutDelay);
    int64_t delay = rule->sync == 0 ? delayFrames : (int64_t)anchor - o.position + delayFrames;
    int64_t length = fadeOut;
    if (delay < 0) {
        length += delay;
        if (length < 0) length = 0;
        delay = 0;
    }
    const bool lastPass = rule->sync != 0 || o.passesLeft == 1;
    if (lastPass) {
        // On its last pass the segment has no audio beyond its end, so the fade is cut to the
        // frames from the anchor through the last one, which is the exit cue or, with a tail, the
        // final cue.
        const int64_t limit = (int64_t)(o.tail == 1 ? LastFrame(seg) : Cue(seg, CUE_EXIT)) + 1 - anchor;
        if (length > limit) length = limit;
    }
    if (length < 0) length = 0;
    // A segment caught in the middle of its fade-in fades out from the level it has reached, which
    // avoids a jump to full level.
    const int32_t startGain = o.fadeLength > 0 ? o.gain : (int32_t)kUnityGain;
    o.delay = ClampToInt32(delay);
    o.fadeLength = o.fadeLeft = (int32_t)length;
    o.gain = startGain;
    // A fade of no length silences the slot once its delay is over.
    o.step = length > 0 ? -std::max<int32_t>(1, (int32_t)(startGain / length)) : -1;
    if (lastPass) {
        o.passesLeft = o.initialPasses = 1;
        o.life = SEGMENT_LIFE_FINISHING;
    }
}

void MurvNativeSubDecoder::UpdateDyingSegmentState(const TransitionRule* rule)
{
    // Whatever was still in the dying slot is dropped here, since there is no fourth slot; its
    // reader buffer must be released before the index is overwritten.
    if (m_dying.decodingBuffer >= 0) ReleaseDecodingBuffer(m_dying.decodingBuffer);
    m_dying = m_old;
    m_dying.role = SEGMENT_ROLE_DYING;
    m_dying.life = SEGMENT_LIFE_FINISHING;
    m_old.decodingBuffer = -1;
    SegmentState& d = m_dying;

    int64_t fade;
    if (rule)
        fade = SecondsToFrames(rule->fadeOut);
    else
        fade = d.fadeLeft > 0 ? d.fadeLeft : kDyingFadeFrames;
    if (d.fadeLength <= 0) d.gain = kUnityGain;  // it was playing at full level
    // The fade may not outlast the audio left in the segment. MixSegmentInBuffer shortens it
    // further if it would run beyond the buffer being mixed.
    const int64_t limit = (int64_t)(d.tail == 1 ? LastFrame(d.segment) : Cue(d.segment, CUE_EXIT)) + 1 - d.position;
    int64_t length = std::min(fade, limit);
    if (length < 0) length = 0;
    d.delay = 0;
    d.fadeLength = d.fadeLeft = (int32_t)length;
    // A step of at least 1 in size keeps the sign negative even when the gain is smaller than the
    // length, and the mixer recognises a fade-out by that sign alone.
    d.step = length > 0 ? -std::max<int32_t>(1, (int32_t)(d.gain / length)) : -1;
}

// ---------------------------------------------------------------------------
// Reading and mixing

bool MurvNativeSubDecoder::PassEnd(SegmentState* slot, bool asCurrent)
{
    const int32_t seg = slot->segment;
    // Equal counts mark the first pass, which may have begun at the start cue for a pre-roll.
    // Endless segments have a negative count that is never lowered, so they come through here on
    // every pass.
    if ((slot->initialPasses >= 2 || slot->initialPasses < 0) && slot->initialPasses == slot->passesLeft) {
        slot->loopStart = Cue(seg, CUE_ENTRY);  // later passes start at the entry cue
    }
    // With 2 passes, the first end leaves 1 and loops; the second leaves 0, moves the end to the
    // last cue if there is a tail, and asks for the next segment. If none follows,
    // UpdateSegmentsStates marks the slot as finishing, and it stops once its position is past
    // that end.
    if (slot->passesLeft > 0) --slot->passesLeft;
    if (slot->passesLeft == 0) {
        if (slot->tail == 1) slot->end = LastFrame(seg);
        if (asCurrent) {
            if (UpdateSegmentsStates()) return true;  // the slot starts its next segment
        } else if (slot->life == SEGMENT_LIFE_PLAYING) {
            // A segment fading out under another one stops at its end once
            // its passes have run out.
            slot->life = SEGMENT_LIFE_FINISHING;
        }
    }
    if (slot->life == SEGMENT_LIFE_PLAYING && slot->passesLeft != 0) {
        if (Seek(-1, slot) != 0) {
            slot->life = SEGMENT_LIFE_STOP;
            return false;
        }
    } else if (slot->life == SEGMENT_LIFE_FINISHING && slot->position > slot->end) {
        slot->life = SEGMENT_LIFE_STOP;
        return false;
    } else if (slot->life < SEGMENT_LIFE_IDLE) {
        return false;
    }
    return true;
}

void MurvNativeSubDecoder::StopSegment(SegmentState* slot)
{
    // SEGMENT_LIFE_STOP still counts as active and is taken off the count here;
    // SEGMENT_LIFE_STOP_COUNTED was already taken off in ApplyTransitionRule. Losing the current
    // slot ends the music, so HasData turns false.
    ReleaseDecodingBuffer(slot->decodingBuffer);
    if (slot->life == SEGMENT_LIFE_STOP && m_activeCount > 0) --m_activeCount;
    if (slot == &m_current) m_hasData = false;
    EmptySlot(slot, SEGMENT_ROLE_NONE);
}

int MurvNativeSubDecoder::Decode(void* buffer, int bytes)
{
    const int frameBytes = FrameBytes();
    if (!buffer || frameBytes <= 0 || bytes < frameBytes) return 0;
    bytes -= bytes % frameBytes;
    const int frames = bytes / frameBytes;

    // Looks one buffer ahead. At position 1000 with 512 frames asked for, a switch point at 1200
    // is due and m_switchOffset becomes 200, the frames still to pass before it. A negative offset
    // means the point was already behind. The switch point is cleared first because
    // UpdateSegmentsStates may set a new one.
    if (m_switchPointSet && (int64_t)m_current.position + frames >= m_switchPoint) {
        m_switchOffset = m_switchPoint - m_current.position;
        if (m_switchOffset > frames) m_switchOffset = frames;
        m_switchPointSet = false;
        m_switchPoint = -1;
        UpdateSegmentsStates();
    }

    int written = 0;
    // The direct path applies no gain and no offset, so even a single segment goes through the
    // mixer while it fades in or starts partway into the buffer.
    if (m_activeCount >= 2 || (m_activeCount == 1 && (m_current.fadeLeft > 0 || m_switchOffset > 0))) {
        written = MixMultipleSegments(buffer, bytes);
    } else if (m_activeCount == 1) {
        written = DecodeSegment(buffer, bytes, &m_current);
    }

    // Slots are emptied only after the mix, because a slot marked as stopped during this call may
    // still have frames in this buffer.
    for (SegmentState* slot : {&m_dying, &m_old, &m_current}) {
        if (slot->life < SEGMENT_LIFE_IDLE) StopSegment(slot);
    }
    // Nothing plays and nothing is left to start: the music has ended.
    if (m_activeCount == 0 && m_current.segment < 0) m_hasData = false;
    return written;
}

int MurvNativeSubDecoder::MixMultipleSegments(void* buffer, int bytes)
{
    const int frameBytes = FrameBytes();
    const int frames = bytes / frameBytes;
    if (frames <= 0) return 0;
    const int64_t samples = (int64_t)frames * m_channels;
    // The pointer and the capacity are cleared together before the new allocation, so a failed one
    // leaves an empty buffer that the next call tries to grow again.
    if (samples > s_nbSamplesMixingBuffer) {
        MurvFree(s_pMixingBuffer);
        s_pMixingBuffer = nullptr;
        s_nbSamplesMixingBuffer = 0;
        if (samples * 4 > (int64_t)UINT_MAX) return 0;
        s_pMixingBuffer = static_cast<int32_t*>(MurvAlloc((unsigned)(samples * 4), MURV_MEM_HINT_DEFAULT));
        if (!s_pMixingBuffer) return 0;
        s_nbSamplesMixingBuffer = (int)samples;
    }
    std::memset(s_pMixingBuffer, 0, (size_t)samples * sizeof(int32_t));
    int16_t* out = static_cast<int16_t*>(buffer);
    int most = 0;
    // The caller's buffer serves as scratch space: each slot is decoded into it, added to the
    // 32-bit sum, and overwritten by the next slot. The sum replaces it at the end.
    if (m_dying.life >= SEGMENT_LIFE_PLAYING) {
        const int n = DecodeSegment(buffer, bytes, &m_dying);
        MixSegmentInBuffer(out, n, &m_dying);
        most = std::max(most, n);
    }
    if (m_old.life >= SEGMENT_LIFE_PLAYING) {
        const int n = DecodeSegment(buffer, bytes, &m_old);
        MixSegmentInBuffer(out, n, &m_old);
        most = std::max(most, n);
    }
    {
        // The current slot comes last because reaching its end can shift it into m_old through
        // PassEnd; handled earlier, the same segment could be decoded twice for one buffer.
        const int n = DecodeCurrentSegmentWithOffset(buffer, bytes);
        MixSegmentInBuffer(out, n, &m_current);
        most = std::max(most, n);
    }
    // Saturation waits until all slots are summed: 30000 + 10000 gives 32767 instead of wrapping.
    // The whole requested length is written, with silence after the longest slot, although only
    // that slot's byte count is returned.
    for (int64_t i = 0; i < samples; ++i) {
        const int32_t v = s_pMixingBuffer[i];
        out[i] = (int16_t)(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
    return most;
}

void MurvNativeSubDecoder::MixSegmentInBuffer(const int16_t* samples, int bytes, SegmentState* slot)
{
    const bool dying = slot->role == SEGMENT_ROLE_DYING;
    const int ch = m_channels;
    const int frames = bytes / FrameBytes();
    int32_t* mix = s_pMixingBuffer;
    auto addFull = [&](int from, int to) {
        for (int64_t i = (int64_t)from * ch; i < (int64_t)to * ch; ++i) mix[i] += samples[i];
    };
    int f = 0;
    if (frames > 0 && slot->delay > 0) {
        // Before its fade a segment fading out sounds at full level; one
        // fading in advances silently.
        const int d = std::min(slot->delay, frames);
        // The sign of step tells the two directions apart: negative is a fade-out, still at full
        // level during its delay.
        if (slot->step < 0) addFull(0, d);
        f = d;
        slot->delay -= d;
    }
    if (frames > 0 && slot->delay == 0) {
        const int rest = frames - f;
        if (dying && slot->fadeLeft > rest && rest > 0) {
            // Silent within this buffer.
            slot->step = -std::max<int32_t>(1, slot->gain / rest);
            slot->fadeLeft = rest;
        }
        const int n = std::min(slot->fadeLeft, rest);
        for (int k = 0; k < n; ++k, ++f) {
            // The Q30 gain is cut to Q15 so that the product with a 16-bit sample stays within 32
            // bits; unity becomes 32768 and returns the sample unchanged. The minimum step of 1
            // can take a small gain below zero, which would invert the signal, hence the floor at
            // 0.
            const int32_t g = (slot->gain < 0 ? 0 : slot->gain) >> 15;
            for (int c = 0; c < ch; ++c) {
                const int64_t i = (int64_t)f * ch + c;
                mix[i] += (samples[i] * g) >> 15;
            }
            slot->gain += slot->step;
        }
        slot->fadeLeft -= n;
        if (slot->fadeLeft <= 0) {
            // The direction is read before the fields are cleared. Slots with no fade also arrive
            // here in each buffer and are added at full level from frame f on, while a finished
            // fade-out adds nothing more and stops its slot.
            const bool fadedOut = slot->step < 0;
            const bool faded = slot->fadeLength > 0 || fadedOut;
            slot->fadeLength = slot->fadeLeft = slot->step = 0;
            if (fadedOut) {
                slot->gain = 0;
                if (slot->life >= SEGMENT_LIFE_IDLE) slot->life = SEGMENT_LIFE_STOP;
            } else {
                if (faded) slot->gain = kUnityGain;
                addFull(f, frames);
            }
        }
    }
    // A dying slot gets one buffer only, whether or not its fade came to an end in it.
    if (dying && slot->life >= SEGMENT_LIFE_IDLE) slot->life = SEGMENT_LIFE_STOP;
}

void MurvNativeSubDecoder::Reset()
{
    // Rewinds every playlist and returns to the condition before the first SetState: with
    // m_currentState at -1, the next request starts at once and no transition is looked up. The
    // shared mixing buffer is left alone, as other players may be using it.
    for (int32_t i = 0; i < m_playlists->GetNbPlaylists(); ++i) m_playlists->ResetPlaylist(i);
    EmptySlot(&m_dying, SEGMENT_ROLE_DYING);
    EmptySlot(&m_old, SEGMENT_ROLE_OLD);
    EmptySlot(&m_current, SEGMENT_ROLE_CURRENT);
    m_hasData = true;
    m_activeCount = 0;
    m_switchPointSet = false;
    m_switchPoint = -1;
    m_switchOffset = 0;
    m_previousRule = m_currentRule = -1;
    m_previousState = m_currentState = m_requestedState = -1;
    m_previousPlaylist = m_currentPlaylist = m_requestedPlaylist = -1;
    m_resetFlag = 1;
    m_oldElement.Reset();
    m_currentElement.Reset();
    m_nextElement.Reset();
}

}  // namespace murv
