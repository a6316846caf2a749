// Playlists of the interactive-music decoder: a playlist is an ordered set of
// segment groups; a group hands out playlist elements in order (sequential) or
// by weighted draw without recent repeats (random). Playlists count passes,
// keep enough of their last step to undo it, restart, and can take over the
// position of another playlist of the same shape. The decoder fills one
// template while parsing; every decoder cursor plays a deep copy of it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/murv/src/MurvMemory.h"

namespace murv {

template <class T>
using NativeVector = std::vector<T, SAllocator<T>>;

enum GroupSelectMode { GROUP_SELECT_SEQUENTIAL = 0, GROUP_SELECT_RANDOM = 1 };
// Peek mode 0 honours the group's budget and passes; mode 1 does not.
enum GroupPeekMode { GROUP_PEEK_AVAILABLE = 0, GROUP_PEEK_POSITION = 1 };
// Reset type 0 also restores the play budget; type 1 keeps it.
enum GroupResetType { GROUP_RESET_FULL = 0, GROUP_RESET_KEEP_BUDGET = 1 };
// What NativePlaylistsManager::GetPlaylistElement hands out.
enum PlaylistSelectMode { PLAYLIST_SELECT_NEXT = 0, PLAYLIST_SELECT_CURRENT = 1, PLAYLIST_SELECT_INDEX = 2 };

// A "Plst" record.
struct PlaylistInfos {
    int32_t switchMode = 0;  // 0: each group until used up; else one element per group in turn
    int32_t passes = 1;      // 0: the playlist gives nothing
};

// A "Grps" record.
struct GroupInfos {
    int32_t playlist = 0;
    int32_t selectMode = 0;  // 0 sequential, else random
    int32_t noRepeat = 0;    // -1: the group's element count
    int32_t passes = 1;
    int32_t budget = -1;  // -1: no practical limit
};

// A "Grpe" record.
struct PlaylistElementInfos {
    int32_t playlist = 0;
    int32_t element = 0;  // index within the playlist
    int32_t group = 0;    // index within the playlist's groups
    int32_t segment = -1;
    int32_t preRoll = 0;
    int32_t tail = 0;
    int32_t passes = 1;
    int32_t weight = 1;
};

// One element of a playlist: a segment and how to play it.
struct PlaylistElement {
    int32_t segment = -1;
    int32_t kind = 0;     // kind of the transition rule that brought it, else 0
    int32_t preRoll = 0;  // 1: starts at frame 0 so that its entry cue meets the exit cue before it
    int32_t tail = 0;     // 1: after its last pass it plays on to its last frame
    int32_t passes = 1;

    void Reset() { *this = PlaylistElement(); }
};

struct RandomGroupElement {
    int32_t element = 0;  // index within the playlist
    int32_t weight = 0;
};

struct SequentialGroupState {
    int32_t passesLeft = 0, budgetLeft = 0, position = 0;
    int32_t prevPassesLeft = 0, prevBudgetLeft = 0, prevPosition = 0;
};

struct RandomGroupState {
    int32_t passesLeft = 0, budgetLeft = 0, active = -1;
    int64_t totalWeight = 0;
    int32_t drawsLeft = 0;
    int32_t prevPassesLeft = 0, prevBudgetLeft = 0, prevActive = -1, prevDrawsLeft = 0;
    NativeVector<RandomGroupElement> bag;
    NativeVector<RandomGroupElement> history;
};

class SegmentGroup {
public:
    SegmentGroup(const GroupInfos& infos, int32_t playlistSwitchMode);
    virtual ~SegmentGroup() {}
    SegmentGroup& operator=(const SegmentGroup&) = delete;

    // The next element index; -1 when the group is used up.
    virtual int32_t GetGroupElementPosition() = 0;
    virtual int32_t PeekAtNextGroupElement(GroupPeekMode mode) const = 0;
    virtual void Reset(GroupResetType type) = 0;
    // Takes back the last GetGroupElementPosition.
    virtual void SetToPreviousState() = 0;
    virtual void AddElement(int32_t element, int32_t weight) = 0;
    // A new group of the same kind (MurvNew); null without memory.
    virtual SegmentGroup* Clone() const = 0;
    // Takes over the position of `source`, a group of the same kind.
    virtual void CopyStateFrom(const SegmentGroup& source) = 0;

    int32_t GetSelectMode() const { return m_selectMode; }
    bool IsRandom() const { return m_selectMode != GROUP_SELECT_SEQUENTIAL; }
    int32_t GetPassesLeft() const { return m_passesLeft; }
    int32_t GetBudgetLeft() const { return m_budgetLeft; }

protected:
    SegmentGroup(const SegmentGroup&) = default;
    // Counts down a pass or budget counter; a negative one stays as it is
    // (endless).
    static int32_t CountDown(int32_t v) { return v > 0 ? v - 1 : v; }

    int32_t m_selectMode;
    int32_t m_initialPasses;
    int32_t m_initialBudget;
    int32_t m_passesLeft;
    int32_t m_budgetLeft;
    int32_t m_prevPassesLeft;
    int32_t m_prevBudgetLeft;
};

class SequentialGroup : public SegmentGroup {
public:
    SequentialGroup(const GroupInfos& infos, int32_t playlistSwitchMode) : SegmentGroup(infos, playlistSwitchMode) {}

    int32_t GetGroupElementPosition() override;
    int32_t PeekAtNextGroupElement(GroupPeekMode mode) const override;
    void Reset(GroupResetType type) override;
    void SetToPreviousState() override;
    void AddElement(int32_t element, int32_t weight) override;
    SegmentGroup* Clone() const override;
    void CopyStateFrom(const SegmentGroup& source) override;

    void GetState(SequentialGroupState& state) const;
    void SetState(const SequentialGroupState& state);

    // Copies used by Clone().
    SequentialGroup(const SequentialGroup&) = default;

private:
    NativeVector<int32_t> m_elements;
    int32_t m_position = 0;
    int32_t m_prevPosition = 0;
};

class RandomGroup : public SegmentGroup {
public:
    RandomGroup(const GroupInfos& infos, int32_t playlistSwitchMode);

    int32_t GetGroupElementPosition() override;
    int32_t PeekAtNextGroupElement(GroupPeekMode mode) const override;
    void Reset(GroupResetType type) override;
    void SetToPreviousState() override;
    void AddElement(int32_t element, int32_t weight) override;
    SegmentGroup* Clone() const override;
    void CopyStateFrom(const SegmentGroup& source) override;

    void GetState(RandomGroupState& state) const;
    void SetState(const RandomGroupState& state);

    // A bag position drawn with rand() by weight; -1 when the bag is empty
    // or its weights add up to 0.
    int32_t GetActiveElementIndex() const;
    int32_t GetWindow() const { return m_window; }
    size_t GetBagSize() const { return m_bag.size(); }
    size_t GetHistorySize() const { return m_history.size(); }

    // A copy (used by Clone()) holds the bag only: empty history, a fresh
    // pass, a new draw.
    RandomGroup(const RandomGroup& other);

private:
    NativeVector<RandomGroupElement> m_bag;
    NativeVector<RandomGroupElement> m_history;  // oldest first
    int32_t m_elementCount = 0;
    int32_t m_noRepeat = 0;
    int32_t m_window = 0;
    int32_t m_active = -1;
    int64_t m_totalWeight = 0;
    int32_t m_drawsLeft = 0;
    int32_t m_prevActive = -1;
    int32_t m_prevDrawsLeft = 0;
    bool m_returnedFromHistory = false;
    bool m_canUndoDraw = false;  // a draw happened since the last reset or undo
};

// Copy of a playlist's position for another playlist of the same shape.
struct PlaylistState {
    int32_t currentGroup = 0, currentElement = 0, passesLeft = 0;
    int32_t prevGroup = 0, prevElement = 0, prevPassesLeft = 0;
    const NativeVector<SegmentGroup*>* groups = nullptr;
};

class NativePlaylist {
public:
    explicit NativePlaylist(const PlaylistInfos& infos);
    ~NativePlaylist();
    NativePlaylist(const NativePlaylist&) = delete;
    NativePlaylist& operator=(const NativePlaylist&) = delete;

    // A deep copy (MurvNew); null without memory.
    NativePlaylist* Clone() const;

    // Appends a group made from the record; false without memory.
    bool AddGroup(const GroupInfos& infos);
    // Appends the element and adds its index to its group. False when the
    // group does not exist or memory is missing.
    bool AddElement(const PlaylistElementInfos& infos);

    // The next element's index, advancing the playlist; -1 for none.
    int32_t GetPlaylistElement();
    // The index GetPlaylistElement would give, without changing anything.
    int32_t PeekAtNextElement() const;
    void Reset();
    void SetToPreviousState();
    void GetState(PlaylistState& state) const;
    // Takes the position of a playlist of the same shape; false (and nothing
    // changed) when the shapes differ.
    bool SetState(const PlaylistState& state);

    PlaylistElement* GetElement(int32_t index);
    int32_t GetCurrentElementIndex() const { return m_currentElement; }
    int32_t GetPassesLeft() const { return m_passesLeft; }
    int32_t GetSwitchMode() const { return m_switchMode; }
    size_t GetGroupCount() const { return m_groups.size(); }
    size_t GetElementCount() const { return m_elements.size(); }
    SegmentGroup* GetGroup(size_t i) { return i < m_groups.size() ? m_groups[i] : nullptr; }

private:
    void ResetGroups(GroupResetType type);
    // Counts one pass of the playlist (a negative count is endless).
    void CountPass();

    int32_t m_switchMode;
    int32_t m_initialPasses;
    int32_t m_currentGroup = 0;
    int32_t m_currentElement = 0;
    int32_t m_passesLeft;
    int32_t m_prevGroup = 0;
    int32_t m_prevElement = 0;
    int32_t m_prevPassesLeft;
    NativeVector<SegmentGroup*> m_groups;
    NativeVector<PlaylistElement> m_elements;
};

class NativePlaylistsManager {
public:
    NativePlaylistsManager() {}
    ~NativePlaylistsManager();
    NativePlaylistsManager(const NativePlaylistsManager&) = delete;
    NativePlaylistsManager& operator=(const NativePlaylistsManager&) = delete;

    // Drops every playlist and makes room for `count`; false without memory.
    bool Init(int32_t count);
    // Replaces this manager's playlists with deep copies of `other`'s.
    bool CopyFrom(const NativePlaylistsManager& other);
    void Clear();

    bool AddPlaylist(int32_t index, const PlaylistInfos* infos);
    // False for a record naming a playlist or group that does not exist.
    bool AddGroup(const GroupInfos* infos);
    bool AddPlaylistElement(const PlaylistElementInfos* infos);
    int32_t GetNbPlaylists() const { return (int32_t)m_playlists.size(); }
    NativePlaylist* GetPlaylist(int32_t index);

    // Null when the playlist or element does not exist.
    PlaylistElement* GetPlaylistElement(int32_t playlist, PlaylistSelectMode mode, int32_t index = 0);
    PlaylistElement* PeekAtNextPlaylistElement(int32_t playlist);
    void ResetPlaylist(int32_t playlist);
    void SetPlaylistToPreviousState(int32_t playlist);
    void TransposePlaylistParameters(int32_t from, int32_t to);

private:
    NativeVector<NativePlaylist*> m_playlists;
};

}  // namespace murv
