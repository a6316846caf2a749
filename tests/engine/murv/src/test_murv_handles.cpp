// Handles, object containers, memory and locking of the sound engine.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/murv/src/AccessController.h"
#include "engine/murv/src/DataObj.h"
#include "engine/murv/src/EmitterObj.h"
#include "engine/murv/src/HandlableContainer.h"
#include "engine/murv/src/Mutex.h"
#include "engine/murv/src/TrackParams.h"
#include "tests/engine/murv/src/MurvTestUtil.h"

using namespace murv;

namespace {

// Checks how handles name engine objects and count references to them, then tests the container,
// locks and heap underneath. The fixture tests load small silent data sources into a running
// engine and look them up again through its internal object, which gives access to reference
// counts, stamp slots and stamp counters. Releasing a source is followed by an engine update
// before the handle is expected to be invalid. The later tests need no engine and build their
// objects directly.
class HandleTest : public murvtest::EngineTest {
protected:
    // A ready raw data source over 100 bytes of silence.
    DataHandle Load(int group = 0)
    {
        // 50 samples x 1 channel x 2 bytes make up the 100 bytes loaded below, so the format and
        // the data agree.
        TrackParams p;
        p.channels = 1;
        p.sampleRate = 22050;
        p.bitsPerSample = 16;
        p.samples = 50;
        return LoadMemory(std::vector<uint8_t>(100, 0), DECODER_TYPE_RAW, &p, group);
    }
    // Gives -1 when the lookup finds no object, which keeps a dead handle apart from a live object
    // whose count is 0.
    int RefCount(DataHandle& h)
    {
        DataObj* d = internal->GetDataObject(h);
        return d ? d->GetRefCount() : -1;
    }
};

TEST_F(HandleTest, IdsStartAtOneForEachKindAndStampSlotsRotateOverBoth)
{
    // Ids count separately for each kind, while stamp slots are handed out from one rotation of
    // 16. The emitter made second takes slot 1, so slot 1 is absent from the data sources' list
    // and the 16th data source, the 17th object overall, is back at slot 0.
    std::vector<DataHandle> data;
    std::vector<EmitterHandle> emitters;
    data.push_back(Load());
    emitters.push_back(internal->CreateEmitter(data[0]));
    EXPECT_EQ(data[0].GetId(), 1);
    EXPECT_EQ(emitters[0].GetId(), 1);
    // Objects 1 to 17 of either kind take slots 0..15 then 0 again.
    for (int i = 0; i < 15; ++i) data.push_back(Load());
    std::vector<unsigned> slots;
    for (DataHandle& h : data) slots.push_back(internal->GetDataObject(h)->GetStampSlot());
    EXPECT_EQ(internal->GetEmitterObject(emitters[0])->GetStampSlot(), 1u);
    const unsigned expected[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    ASSERT_EQ(slots.size(), 16u);
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], expected[i]) << "object " << i;
    EXPECT_EQ(data.back().GetId(), 16);
    emitters.push_back(internal->CreateEmitter(data[1]));
    EXPECT_EQ(emitters.back().GetId(), 2);
}

TEST_F(HandleTest, IdsAreNeverReused)
{
    long long last = 0;
    for (int i = 0; i < 5; ++i) {
        DataHandle h = Load();
        EXPECT_GT(h.GetId(), last);
        last = h.GetId();
        // The handle h is still in scope here, so an explicit release ends the object's life even
        // though a reference to it remains.
        engine->ReleaseDatasource(h);
        engine->Update(0.0f);
        EXPECT_FALSE(engine->IsValid(h));
    }
}

TEST_F(HandleTest, CopiesAndAssignmentsKeepTheReferenceCount)
{
    DataHandle a = Load();
    ASSERT_TRUE(engine->IsValid(a));
    EXPECT_EQ(RefCount(a), 1);
    {
        DataHandle b(a);
        EXPECT_EQ(RefCount(a), 2);
        DataHandle c;
        c = b;
        EXPECT_EQ(RefCount(a), 3);
        // The alias produces a real self-assignment. Releasing the old object before retaining the
        // new one would pass through a lower count here.
        DataHandle& self = c;
        c = self;  // self-assignment changes nothing
        EXPECT_EQ(RefCount(a), 3);
        c = DataHandle();
        EXPECT_EQ(RefCount(a), 2);
    }
    EXPECT_EQ(RefCount(a), 1);
    EXPECT_TRUE(a == DataHandle(a));
}

TEST_F(HandleTest, TheInvalidHandleRetainsNothingAndFindsNothing)
{
    DataHandle a = Load();
    DataHandle invalid;
    DataHandle copy(invalid);
    EXPECT_EQ(copy.GetId(), -1);
    EXPECT_EQ(internal->GetDataObject(copy), nullptr);
    EXPECT_FALSE(engine->IsValid(copy));
    EXPECT_EQ(RefCount(a), 1);
    // Both start at 9 so that a GetTimeStamp that wrote nothing would be noticed.
    unsigned v = 9, s = 9;
    copy.GetTimeStamp(v, s);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(s, 0u);
}

TEST_F(HandleTest, ADestroyedObjectIsNotFoundAndItsSlotNeighbourIsFoundById)
{
    // Data sources 1 and 17 share stamp slot 0.
    std::vector<DataHandle> h;
    for (int i = 0; i < 17; ++i) h.push_back(Load());
    DataObj* survivor = internal->GetDataObject(h[16]);
    ASSERT_EQ(survivor->GetStampSlot(), 0u);
    // Destroying an object raises the counter of its slot, which makes the stamps held by handles
    // of other objects in that slot stale. The lookup of source 17 must then succeed by id and
    // bring that handle's stamp up to date, so the stamp is read after the lookup.
    const unsigned before = internal->GetStampCounter(0);
    engine->ReleaseDatasource(h[0]);
    engine->Update(0.0f);
    EXPECT_EQ(internal->GetStampCounter(0), before + 1);
    EXPECT_FALSE(engine->IsValid(h[0]));
    EXPECT_EQ(internal->GetDataObject(h[16]), survivor);
    unsigned v = 0, s = 0;
    h[16].GetTimeStamp(v, s);
    EXPECT_EQ(v, before + 1);  // refreshed by the lookup
    EXPECT_EQ(s, 0u);
}

TEST_F(HandleTest, AHandleDestroyedAfterTheEngineIsInert)
{
    // On the heap, so that the handle can be deleted at a chosen moment, after the engine is gone.
    auto* kept = new DataHandle(Load());
    EmitterHandle emitter = internal->CreateEmitter(*kept);
    ASSERT_TRUE(engine->IsValid(*kept));
    MurvEngine::DestroyMurvEngine();
    EXPECT_EQ(s_murvEngineInternal, nullptr);
    DataHandle copy(*kept);  // copies touch nothing either
    copy = *kept;
    delete kept;
    // A new engine does not know the old handles.
    engine = MurvEngine::GetMurvEngine();
    engine->Initialize();
    EXPECT_FALSE(engine->IsValid(copy));
}

// A fresh object has count 0 and the extra release must leave it there. Had it gone to -1, the two
// retains and one release would end at 0 instead of 1.
TEST(HandlableTest, ReleaseNeverGoesBelowZero)
{
    EmitterObj e(nullptr);
    e.Release();
    EXPECT_EQ(e.GetRefCount(), 0);
    e.Retain();
    e.Retain();
    e.Release();
    EXPECT_EQ(e.GetRefCount(), 1);
}

TEST(HandlableContainerTest, AddFindDetachEraseAndOrder)
{
    HandlableContainer c;
    EXPECT_EQ(c.GetFreeHandleId(), 1);
    EXPECT_EQ(c.GetFreeHandleId(), 2);
    // Added out of order, because iteration must go by ascending id and not by insertion.
    const long long ids[] = {5, 2, 9};
    for (long long id : ids) {
        auto* e = MurvNew<EmitterObj>(nullptr);
        e->SetId(id);
        c.Add(e);
    }
    c.Add(nullptr);
    EXPECT_EQ(c.Size(), 3u);
    std::vector<long long> order;
    for (auto& entry : c) order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<long long>{2, 5, 9}));
    // Detach hands the object back to the caller, who must free it. Erase drops the entry itself,
    // and a second Erase of the same id does nothing.
    Handlable* five = c.Detach(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(c.Find(5), nullptr);
    EXPECT_EQ(c.Detach(5), nullptr);
    MurvDelete(five);
    c.Erase(2);
    c.Erase(2);
    EXPECT_EQ(c.Size(), 1u);
    EXPECT_NE(c.Find(9), nullptr);
    // The destructor frees what is left (the sanitizer build checks it).
}

TEST(LockingTest, MutexTryLock)
{
    Mutex m;
    EXPECT_TRUE(m.TryLock());
    std::atomic<bool> other{true};
    // Asked from a second thread, since a mutex that lets its owner lock again would succeed on
    // the first. The flag starts as true, so a thread body that never ran would fail the test.
    std::thread t([&] { other = m.TryLock(); });
    t.join();
    EXPECT_FALSE(other);
    m.Unlock();
}

TEST(LockingTest, ReadersShareTheGateAndAWriterWaitsForThem)
{
    AccessController gate;
    gate.GetReadAccess();
    gate.GetReadAccess();  // at once while another reader holds it
    EXPECT_EQ(gate.GetReaderCount(), 2);
    std::atomic<bool> written{false};
    std::thread writer([&] {
        gate.GetWriteAccess();
        written = true;
        gate.ReleaseWriteAccess();
    });
    // Gives the writer time to reach the gate. A writer that starts late can only make the next
    // check pass, not fail it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written);
    gate.ReleaseReadAccess();
    gate.ReleaseReadAccess();
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(gate.GetWriterFlag(), 0);
}

TEST(MemoryTest, AllocatorFormsAreTheSameHeap)
{
    void* a = MurvAlloc(16, MURV_MEM_HINT_DEFAULT, __FILE__, __func__, __LINE__);
    void* b = MurvAlloc_c(16, __FILE__, __func__, __LINE__);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The frees are crossed over on purpose: each block goes back through the other form's
    // function, which works only if both share one heap.
    MurvFree_c(a);
    MurvFree(b);
    std::vector<int, SAllocator<int>> v(1000, 7);
    EXPECT_EQ(v[999], 7);
}

}  // namespace
