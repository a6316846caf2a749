/*
 * Chooses which segment entry of an interactive-music playlist comes next. A manager holds
 * playlists by index; a playlist owns its elements and groups, and a group holds only indices into
 * the playlist's element array, handed out in order or by weighted chance. A draw runs from the
 * manager through the playlist to a group, and -1 coming back means used up, which the manager
 * turns into null. Playlists and groups keep the values from before the last change, which gives
 * one step back. Building goes top down: Init, then playlists, their groups, and last the
 * elements.
 */
#include "engine/murv/src/NativePlaylist.h"

#include <cstdlib>

#include "engine/murv/src/MurvLog.h"

namespace murv {

// ---------------------------------------------------------------------------
// SegmentGroup

SegmentGroup::SegmentGroup(const GroupInfos& infos, int32_t playlistSwitchMode)
    : m_selectMode(infos.selectMode),
      // A group's own pass count only matters when the playlist plays each
      // group until it is used up.
      m_initialPasses(playlistSwitchMode == 0 ? infos.passes : 1), m_initialBudget(infos.budget),
      m_passesLeft(m_initialPasses), m_budgetLeft(m_initialBudget), m_prevPassesLeft(m_initialPasses),
      m_prevBudgetLeft(m_initialBudget)
{
}

// ---------------------------------------------------------------------------
// SequentialGroup

int32_t SequentialGroup::GetGroupElementPosition()
{
    // Only a counter at exactly 0 ends the group. This exit comes before the saves below, so a
    // refused call leaves the values for the step back as they were.
    if (m_budgetLeft == 0 || m_passesLeft == 0 || m_elements.empty()) return -1;
    if (m_position < 0 || m_position >= (int32_t)m_elements.size()) m_position = 0;
    const int32_t result = m_elements[(size_t)m_position];
    // Saved before anything moves; SetToPreviousState puts exactly these three back.
    m_prevBudgetLeft = m_budgetLeft;
    m_prevPassesLeft = m_passesLeft;
    m_prevPosition = m_position;
    ++m_position;
    // The pass is counted together with the draw of the last element, not on the call after it.
    // With three elements the third draw already sets the position to 0 and counts the pass.
    if (m_position >= (int32_t)m_elements.size()) {
        m_position = 0;
        m_passesLeft = CountDown(m_passesLeft);
    }
    m_budgetLeft = CountDown(m_budgetLeft);
    return result;
}

// GROUP_PEEK_AVAILABLE answers -1 for a used-up group. The other mode ignores the counters and
// gives the element at the position, which is what a caller wants when the group will be reset
// before it is drawn from.
int32_t SequentialGroup::PeekAtNextGroupElement(GroupPeekMode mode) const
{
    if (m_elements.empty()) return -1;
    if (mode == GROUP_PEEK_AVAILABLE && (m_budgetLeft == 0 || m_passesLeft == 0)) return -1;
    if (m_position < 0 || m_position >= (int32_t)m_elements.size()) return m_elements[0];
    return m_elements[(size_t)m_position];
}

// Restarts the order and the passes. The budget is refilled only by a full reset, so otherwise it
// goes on limiting the draws across several passes of the playlist.
void SequentialGroup::Reset(GroupResetType type)
{
    m_prevPassesLeft = m_passesLeft;
    m_passesLeft = m_initialPasses;
    m_prevPosition = m_position;
    m_position = 0;
    if (type == GROUP_RESET_FULL) {
        m_prevBudgetLeft = m_budgetLeft;
        m_budgetLeft = m_initialBudget;
    }
}

// One step only: the saved values stay as they are, so a second call in a row changes nothing
// more.
void SequentialGroup::SetToPreviousState()
{
    m_passesLeft = m_prevPassesLeft;
    m_budgetLeft = m_prevBudgetLeft;
    m_position = m_prevPosition;
}

// The element is an index into the playlist's element array. The order of adding is the order of
// play, so the weight has no use here.
void SequentialGroup::AddElement(int32_t element, int32_t)
{
    m_elements.push_back(element);
}

SegmentGroup* SequentialGroup::Clone() const
{
    return MurvNew<SequentialGroup>(*this);
}

void SequentialGroup::GetState(SequentialGroupState& state) const
{
    state.passesLeft = m_passesLeft;
    state.budgetLeft = m_budgetLeft;
    state.position = m_position;
    state.prevPassesLeft = m_prevPassesLeft;
    state.prevBudgetLeft = m_prevBudgetLeft;
    state.prevPosition = m_prevPosition;
}

// Takes over counters and positions but not the elements, which stay this group's own.
void SequentialGroup::SetState(const SequentialGroupState& state)
{
    const int32_t size = (int32_t)m_elements.size();
    m_passesLeft = state.passesLeft;
    m_budgetLeft = state.budgetLeft;
    m_prevPassesLeft = state.prevPassesLeft;
    m_prevBudgetLeft = state.prevBudgetLeft;
    // Positions past this group's own elements start it over.
    m_position = state.position >= 0 && state.position < size ? state.position : 0;
    m_prevPosition = state.prevPosition >= 0 && state.prevPosition < size ? state.prevPosition : 0;
}

// The cast holds only for a sequential source; NativePlaylist::SetState compares the kinds of all
// groups before it calls this.
void SequentialGroup::CopyStateFrom(const SegmentGroup& source)
{
    SequentialGroupState state;
    static_cast<const SequentialGroup&>(source).GetState(state);
    SetState(state);
}

// ---------------------------------------------------------------------------
// RandomGroup

RandomGroup::RandomGroup(const GroupInfos& infos, int32_t playlistSwitchMode)
    : SegmentGroup(infos, playlistSwitchMode), m_noRepeat(infos.noRepeat),
      m_window(infos.noRepeat == -1 ? 0 : infos.noRepeat)
{
}

// The copy keeps the counters of the base class but begins a new round with no earlier draw. It
// makes its own random choice, so its next element may differ from the other group's.
RandomGroup::RandomGroup(const RandomGroup& other)
    : SegmentGroup(other), m_bag(other.m_bag), m_elementCount(other.m_elementCount), m_noRepeat(other.m_noRepeat),
      m_window(other.m_window), m_drawsLeft(other.m_elementCount), m_prevActive(-1),
      m_prevDrawsLeft(other.m_elementCount)
{
    for (const RandomGroupElement& e : m_bag) m_totalWeight += e.weight;
    // Must follow the summing above: with a total of 0 the choice would be -1.
    m_active = GetActiveElementIndex();
}

// Weighted choice over the bag: r lies in 0..total-1, and the first entry whose running sum
// exceeds r wins. With weights 1, 3, 2 the total is 6 and the sums are 1, 4, 6, so r = 3 gives
// index 1 and r = 4 gives index 2. An entry of weight 0 adds nothing to the sum and is not chosen.
// An empty bag or a total of 0 gives -1.
int32_t RandomGroup::GetActiveElementIndex() const
{
    if (m_bag.empty() || m_totalWeight <= 0) return -1;
    const int64_t r = (int64_t)std::rand() % m_totalWeight;
    int64_t sum = 0;
    for (size_t i = 0; i < m_bag.size(); ++i) {
        sum += m_bag[i].weight;
        if (sum > r) return (int32_t)i;
    }
    return -1;
}

// Hands out the entry chosen in advance in m_active, then chooses the next one, which is what lets
// a peek foretell the draw. With a window the drawn entry rests in the history: for A, B, C and a
// window of 2, drawing A then B leaves both resting, and drawing C pushes the history to three
// entries, so A returns to the bag.
int32_t RandomGroup::GetGroupElementPosition()
{
    if (m_budgetLeft == 0 || m_passesLeft == 0) return -1;
    if (m_active < 0 || m_active >= (int32_t)m_bag.size()) return -1;
    const RandomGroupElement drawn = m_bag[(size_t)m_active];
    m_returnedFromHistory = false;
    if (m_window > 0) {
        // The drawn element rests in the history; the last bag entry fills
        // its place in the bag.
        m_bag[(size_t)m_active] = m_bag.back();
        m_bag.pop_back();
        // m_totalWeight has to match the bag at all times, as the choice draws its random number
        // below it; hence each move in or out adjusts it.
        m_totalWeight -= drawn.weight;
        m_history.push_back(drawn);
        if ((int32_t)m_history.size() > m_window) {
            const RandomGroupElement back = m_history.front();
            m_history.erase(m_history.begin());
            m_bag.push_back(back);
            m_totalWeight += back.weight;
            // Remembered so that the step back knows whether one entry or two changed places.
            m_returnedFromHistory = true;
        }
    }
    m_prevBudgetLeft = m_budgetLeft;
    m_budgetLeft = CountDown(m_budgetLeft);
    m_prevDrawsLeft = m_drawsLeft;
    --m_drawsLeft;
    m_prevActive = m_active;
    m_prevPassesLeft = m_passesLeft;
    // A pass is a number of draws equal to the element count, not each element once; without a
    // window the same element can come several times in a pass.
    if (m_drawsLeft <= 0) {
        m_passesLeft = CountDown(m_passesLeft);
        m_drawsLeft = m_elementCount;
    }
    m_canUndoDraw = true;
    // Chosen only now, because the moves above have changed the bag's indices and total weight.
    m_active = GetActiveElementIndex();
    return drawn.element;
}

// The next entry is already settled in m_active, so peeking uses no random number and changes
// nothing.
int32_t RandomGroup::PeekAtNextGroupElement(GroupPeekMode) const
{
    if (m_active < 0 || m_active >= (int32_t)m_bag.size()) return -1;
    return m_bag[(size_t)m_active].element;
}

// The resting entries go back into the bag first, so the choice at the end is made among them too.
// Their return changes the bag's layout, therefore the moves of the last draw can no longer be
// undone.
void RandomGroup::Reset(GroupResetType type)
{
    for (const RandomGroupElement& e : m_history) {
        m_bag.push_back(e);
        m_totalWeight += e.weight;
    }
    m_history.clear();
    m_prevDrawsLeft = m_drawsLeft;
    m_drawsLeft = m_elementCount;
    m_prevActive = m_active;
    m_prevPassesLeft = m_passesLeft;
    m_passesLeft = m_initialPasses;
    if (type == GROUP_RESET_FULL) {
        m_prevBudgetLeft = m_budgetLeft;
        m_budgetLeft = m_initialBudget;
    }
    m_returnedFromHistory = false;
    m_canUndoDraw = false;
    m_active = GetActiveElementIndex();
}

void RandomGroup::SetToPreviousState()
{
    m_passesLeft = m_prevPassesLeft;
    m_budgetLeft = m_prevBudgetLeft;
    if (m_window > 0 && m_canUndoDraw && !m_history.empty()) {
        // Undo the moves of the last draw in reverse order.
        if (m_returnedFromHistory && !m_bag.empty()) {
            // The returned entry was appended last, so it is still at the back of the bag, and it
            // came from the front of the history.
            const RandomGroupElement back = m_bag.back();
            m_bag.pop_back();
            m_totalWeight -= back.weight;
            m_history.insert(m_history.begin(), back);
        }
        const RandomGroupElement drawn = m_history.back();
        m_history.pop_back();
        // Reverses the filling of the gap. Drawing index 0 from A, B, C leaves C, B; here C is
        // appended again and A put back at 0, giving A, B, C. If the drawn entry was the last one,
        // the index is past the end and appending it is enough.
        if (m_prevActive >= 0 && m_prevActive < (int32_t)m_bag.size()) {
            m_bag.push_back(m_bag[(size_t)m_prevActive]);
            m_bag[(size_t)m_prevActive] = drawn;
        } else {
            m_bag.push_back(drawn);
        }
        m_totalWeight += drawn.weight;
    }
    // The earlier choice is restored rather than made anew, so the next draw repeats the element
    // taken back.
    m_active = m_prevActive;
    m_drawsLeft = m_prevDrawsLeft;
    m_returnedFromHistory = false;
    m_canUndoDraw = false;
}

void RandomGroup::AddElement(int32_t element, int32_t weight)
{
    m_bag.push_back({element, weight});
    ++m_elementCount;
    m_totalWeight += weight;
    // With a no-repeat of -1 the window grows with the group, so the history never exceeds it and
    // no drawn element returns to the bag before a reset.
    if (m_noRepeat == -1) ++m_window;
    // Each addition restarts the round and chooses again, since the element count and the total
    // weight have changed.
    m_drawsLeft = m_prevDrawsLeft = m_elementCount;
    m_active = GetActiveElementIndex();
}

SegmentGroup* RandomGroup::Clone() const
{
    return MurvNew<RandomGroup>(*this);
}

void RandomGroup::GetState(RandomGroupState& state) const
{
    state.passesLeft = m_passesLeft;
    state.budgetLeft = m_budgetLeft;
    state.active = m_active;
    state.totalWeight = m_totalWeight;
    state.drawsLeft = m_drawsLeft;
    state.prevPassesLeft = m_prevPassesLeft;
    state.prevBudgetLeft = m_prevBudgetLeft;
    state.prevActive = m_prevActive;
    state.prevDrawsLeft = m_prevDrawsLeft;
    state.bag = m_bag;
    state.history = m_history;
}

// The bag and history come over whole, so their element indices are from now on read against this
// group's own playlist. The element count and the window stay this group's own.
void RandomGroup::SetState(const RandomGroupState& state)
{
    m_passesLeft = state.passesLeft;
    m_budgetLeft = state.budgetLeft;
    m_drawsLeft = state.drawsLeft;
    m_prevPassesLeft = state.prevPassesLeft;
    m_prevBudgetLeft = state.prevBudgetLeft;
    m_prevDrawsLeft = state.prevDrawsLeft;
    m_bag = state.bag;
    m_history = state.history;
    // Summed from the bag just copied instead of taken from the state, so that total and bag
    // agree.
    m_totalWeight = 0;
    for (const RandomGroupElement& e : m_bag) m_totalWeight += e.weight;
    m_active = state.active >= 0 && state.active < (int32_t)m_bag.size() ? state.active : -1;
    m_prevActive = state.prevActive;
    // The state does not carry these two flags, so a step back after this restores counters and
    // choice but moves no entries.
    m_returnedFromHistory = false;
    m_canUndoDraw = false;
}

void RandomGroup::CopyStateFrom(const SegmentGroup& source)
{
    RandomGroupState state;
    static_cast<const RandomGroup&>(source).GetState(state);
    SetState(state);
}

// ---------------------------------------------------------------------------
// NativePlaylist

NativePlaylist::NativePlaylist(const PlaylistInfos& infos)
    : m_switchMode(infos.switchMode), m_initialPasses(infos.passes), m_passesLeft(infos.passes),
      m_prevPassesLeft(infos.passes)
{
}

NativePlaylist::~NativePlaylist()
{
    for (SegmentGroup* g : m_groups) MurvDelete(g);
}

// Deep copy: the groups hold counters and positions, so each playlist needs its own. The position
// within the playlist and its step-back values are carried over.
NativePlaylist* NativePlaylist::Clone() const
{
    PlaylistInfos infos;
    infos.switchMode = m_switchMode;
    infos.passes = m_initialPasses;
    NativePlaylist* copy = MurvNew<NativePlaylist>(infos);
    if (!copy) return nullptr;
    copy->m_currentGroup = m_currentGroup;
    copy->m_currentElement = m_currentElement;
    copy->m_passesLeft = m_passesLeft;
    copy->m_prevGroup = m_prevGroup;
    copy->m_prevElement = m_prevElement;
    copy->m_prevPassesLeft = m_prevPassesLeft;
    copy->m_elements = m_elements;
    for (const SegmentGroup* g : m_groups) {
        SegmentGroup* c = g->Clone();
        if (!c) {
            // The groups cloned so far are already in the copy and go with it.
            MurvDelete(copy);
            return nullptr;
        }
        copy->m_groups.push_back(c);
    }
    return copy;
}

// Any select mode other than sequential makes a random group. The switch mode is passed on because
// it decides whether the group's own pass count applies.
bool NativePlaylist::AddGroup(const GroupInfos& infos)
{
    SegmentGroup* g = nullptr;
    if (infos.selectMode == GROUP_SELECT_SEQUENTIAL) {
        g = MurvNew<SequentialGroup>(infos, m_switchMode);
    } else {
        g = MurvNew<RandomGroup>(infos, m_switchMode);
    }
    if (!g) return false;
    m_groups.push_back(g);
    return true;
}

// The group must have been added before. It receives the index the element just got: the fourth
// element of the playlist is handed over as 3, whichever group it joins.
bool NativePlaylist::AddElement(const PlaylistElementInfos& infos)
{
    if (infos.group < 0 || infos.group >= (int32_t)m_groups.size()) return false;
    PlaylistElement e;
    e.segment = infos.segment;
    e.preRoll = infos.preRoll;
    e.tail = infos.tail;
    e.passes = infos.passes;
    m_elements.push_back(e);
    m_groups[(size_t)infos.group]->AddElement((int32_t)m_elements.size() - 1, infos.weight);
    return true;
}

// An index of -1, as a used-up playlist gives, becomes null here. The pointer leads into the
// element array, so adding an element may invalidate it.
PlaylistElement* NativePlaylist::GetElement(int32_t index)
{
    if (index < 0 || index >= (int32_t)m_elements.size()) return nullptr;
    return &m_elements[(size_t)index];
}

void NativePlaylist::ResetGroups(GroupResetType type)
{
    for (SegmentGroup* g : m_groups) g->Reset(type);
}

// A negative count is left alone and so means endless repetition; 0 stays 0.
void NativePlaylist::CountPass()
{
    if (m_passesLeft > 0) --m_passesLeft;
}

// Gives an index into the element array, or -1 at the end. Take groups A, B and C with one pass
// each: switch mode 0 plays A, B, C, the other modes A, C, B. When the groups are used up, one
// playlist pass is counted and they are reset without refilling their budgets.
int32_t NativePlaylist::GetPlaylistElement()
{
    const int32_t count = (int32_t)m_groups.size();
    if (m_passesLeft == 0 || count == 0) return -1;
    if (m_currentGroup < 0 || m_currentGroup >= count) m_currentGroup = 0;
    m_prevGroup = m_currentGroup;
    m_prevPassesLeft = m_passesLeft;
    int32_t found = -1;
    if (m_switchMode == 0) {
        // Each group until it is used up, then the next one.
        found = m_groups[(size_t)m_currentGroup]->GetGroupElementPosition();
        if (found < 0) {
            m_prevGroup = m_currentGroup;
            if (++m_currentGroup >= count) {
                m_currentGroup = 0;
                CountPass();
                ResetGroups(GROUP_RESET_KEEP_BUDGET);
                // Checked after the pass was counted, so the last pass ends here without drawing
                // from the freshly reset group.
                if (m_passesLeft == 0) return -1;
            }
            found = m_groups[(size_t)m_currentGroup]->GetGroupElementPosition();
        }
    } else {
        // One element from each group in turn; used-up groups are passed over.
        for (int32_t asked = 0; asked < count && found < 0; ++asked) {
            // Kept in step with the loop, so that it ends as the group that gave the element and a
            // step back reaches that one.
            m_prevGroup = m_currentGroup;
            found = m_groups[(size_t)m_currentGroup]->GetGroupElementPosition();
            m_currentGroup = (m_currentGroup + 1) % count;
        }
        if (found < 0) {
            CountPass();
            ResetGroups(GROUP_RESET_KEEP_BUDGET);
            m_prevGroup = m_currentGroup;
            m_currentGroup = 0;
            if (m_passesLeft != 0) {
                found = m_groups[0]->GetGroupElementPosition();
                m_prevGroup = 0;
                // Group 0 has just given its element, so the turn is with group 1, or with 0 again
                // if it is the only one.
                m_currentGroup = 1 % count;
            }
        }
    }
    if (found < 0) return -1;
    m_prevElement = m_currentElement;
    m_currentElement = found;
    return found;
}

// Foretells GetPlaylistElement without moving a position or a counter.
int32_t NativePlaylist::PeekAtNextElement() const
{
    const int32_t count = (int32_t)m_groups.size();
    if (m_passesLeft == 0 || count == 0) return -1;
    const int32_t current = m_currentGroup >= 0 && m_currentGroup < count ? m_currentGroup : 0;
    // The pass being played is still included in the count, so 1 means that no further one
    // follows.
    const bool morePasses = m_passesLeft > 1 || m_passesLeft < 0;
    if (m_switchMode == 0) {
        int32_t e = m_groups[(size_t)current]->PeekAtNextGroupElement(GROUP_PEEK_AVAILABLE);
        if (e >= 0) return e;
        if (current + 1 < count) return m_groups[(size_t)current + 1]->PeekAtNextGroupElement(GROUP_PEEK_POSITION);
        if (!morePasses) return -1;
        // Group 0 would be reset before it is drawn from, so its present counters must not hide
        // its element.
        return m_groups[0]->PeekAtNextGroupElement(GROUP_PEEK_POSITION);
    }
    // Asks in the order of the turns: with three groups and the current one 2, that is 2, 0, 1.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t e = m_groups[(size_t)((current + i) % count)]->PeekAtNextGroupElement(GROUP_PEEK_AVAILABLE);
        if (e >= 0) return e;
    }
    if (!morePasses) return -1;
    return m_groups[0]->PeekAtNextGroupElement(GROUP_PEEK_AVAILABLE);
}

// Starts over from group 0 with full budgets; the playlist's own pass count is left as it is.
void NativePlaylist::Reset()
{
    m_prevGroup = m_currentGroup;
    m_prevElement = m_currentElement;
    m_currentGroup = 0;
    m_currentElement = 0;
    ResetGroups(GROUP_RESET_FULL);
}

// Only the group in m_prevGroup steps back; the others keep their state.
void NativePlaylist::SetToPreviousState()
{
    if (m_prevGroup >= 0 && m_prevGroup < (int32_t)m_groups.size()) {
        m_groups[(size_t)m_prevGroup]->SetToPreviousState();
    }
    m_currentGroup = m_prevGroup;
    m_currentElement = m_prevElement;
    m_passesLeft = m_prevPassesLeft;
}

// The groups are passed as a pointer, not copied, so the state may be used only while this
// playlist lives.
void NativePlaylist::GetState(PlaylistState& state) const
{
    state.currentGroup = m_currentGroup;
    state.currentElement = m_currentElement;
    state.passesLeft = m_passesLeft;
    state.prevGroup = m_prevGroup;
    state.prevElement = m_prevElement;
    state.prevPassesLeft = m_prevPassesLeft;
    state.groups = &m_groups;
}

bool NativePlaylist::SetState(const PlaylistState& state)
{
    // Only a playlist of the same shape (same groups, same kinds, same order)
    // can take over a position.
    if (!state.groups || state.groups->size() != m_groups.size()) return false;
    // All kinds are compared before anything is assigned, so a refusal leaves this playlist
    // untouched.
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if ((*state.groups)[i]->IsRandom() != m_groups[i]->IsRandom()) return false;
    }
    m_currentGroup = state.currentGroup;
    m_currentElement = state.currentElement;
    m_passesLeft = state.passesLeft;
    m_prevGroup = state.prevGroup;
    m_prevElement = state.prevElement;
    m_prevPassesLeft = state.prevPassesLeft;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        // A state taken from this same playlist points to its own groups, which need no copying.
        if ((*state.groups)[i] != m_groups[i]) m_groups[i]->CopyStateFrom(*(*state.groups)[i]);
    }
    return true;
}

// ---------------------------------------------------------------------------
// NativePlaylistsManager

NativePlaylistsManager::~NativePlaylistsManager()
{
    Clear();
}

void NativePlaylistsManager::Clear()
{
    for (NativePlaylist* p : m_playlists) MurvDelete(p);
    m_playlists.clear();
}

// Makes empty slots; a null slot means no playlist. It has to come before AddPlaylist, which
// refuses indices beyond the count. A negative count still clears what was there.
bool NativePlaylistsManager::Init(int32_t count)
{
    Clear();
    if (count < 0) return false;
    m_playlists.assign((size_t)count, nullptr);
    return true;
}

// All or nothing: if a clone fails, the manager ends up empty. The other manager must not be this
// one, as the clearing comes first.
bool NativePlaylistsManager::CopyFrom(const NativePlaylistsManager& other)
{
    Clear();
    m_playlists.assign(other.m_playlists.size(), nullptr);
    for (size_t i = 0; i < other.m_playlists.size(); ++i) {
        if (!other.m_playlists[i]) continue;
        m_playlists[i] = other.m_playlists[i]->Clone();
        if (!m_playlists[i]) {
            Clear();
            return false;
        }
    }
    return true;
}

// A playlist already in the slot is destroyed with its groups, so pointers to it or its elements
// end here.
bool NativePlaylistsManager::AddPlaylist(int32_t index, const PlaylistInfos* infos)
{
    if (!infos || index < 0 || index >= (int32_t)m_playlists.size()) return false;
    MurvDelete(m_playlists[(size_t)index]);
    m_playlists[(size_t)index] = MurvNew<NativePlaylist>(*infos);
    return m_playlists[(size_t)index] != nullptr;
}

NativePlaylist* NativePlaylistsManager::GetPlaylist(int32_t index)
{
    if (index < 0 || index >= (int32_t)m_playlists.size()) return nullptr;
    return m_playlists[(size_t)index];
}

bool NativePlaylistsManager::AddGroup(const GroupInfos* infos)
{
    NativePlaylist* p = infos ? GetPlaylist(infos->playlist) : nullptr;
    return p && p->AddGroup(*infos);
}

bool NativePlaylistsManager::AddPlaylistElement(const PlaylistElementInfos* infos)
{
    NativePlaylist* p = infos ? GetPlaylist(infos->playlist) : nullptr;
    return p && p->AddElement(*infos);
}

// Only PLAYLIST_SELECT_NEXT moves the playlist on. The current mode reads the last drawn element
// again, and the index mode answers null once the playlist has no passes left.
PlaylistElement* NativePlaylistsManager::GetPlaylistElement(int32_t playlist, PlaylistSelectMode mode, int32_t index)
{
    NativePlaylist* p = GetPlaylist(playlist);
    if (!p) return nullptr;
    switch (mode) {
        case PLAYLIST_SELECT_NEXT:
            return p->GetElement(p->GetPlaylistElement());
        case PLAYLIST_SELECT_CURRENT:
            return p->GetElement(p->GetCurrentElementIndex());
        case PLAYLIST_SELECT_INDEX:
            return p->GetPassesLeft() != 0 ? p->GetElement(index) : nullptr;
    }
    return nullptr;
}

PlaylistElement* NativePlaylistsManager::PeekAtNextPlaylistElement(int32_t playlist)
{
    NativePlaylist* p = GetPlaylist(playlist);
    return p ? p->GetElement(p->PeekAtNextElement()) : nullptr;
}

void NativePlaylistsManager::ResetPlaylist(int32_t playlist)
{
    if (NativePlaylist* p = GetPlaylist(playlist)) p->Reset();
}

void NativePlaylistsManager::SetPlaylistToPreviousState(int32_t playlist)
{
    if (NativePlaylist* p = GetPlaylist(playlist)) p->SetToPreviousState();
}

// Lets one playlist go on from the position of another, with counters and pass count; the source
// is unchanged. If the shapes differ, the target keeps its own position.
void NativePlaylistsManager::TransposePlaylistParameters(int32_t from, int32_t to)
{
    if (from == to) return;
    NativePlaylist* source = GetPlaylist(from);
    NativePlaylist* target = GetPlaylist(to);
    if (!source || !target) return;
    PlaylistState state;
    source->GetState(state);
    if (!target->SetState(state)) {
        MurvLogMessage(MURV_LOG_WARNING, "Playlists differ in shape, position not carried over");
    }
}

}  // namespace murv
