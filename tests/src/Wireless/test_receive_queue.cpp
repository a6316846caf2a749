// The receive queue: package order, late and repeated indices, the pool's
// limits, oversized messages and the at-once rule of a frame.
#include <gtest/gtest.h>

#include <thread>

#include "src/Wireless/ReceiveQueue.h"
#include "tests/src/Wireless/WirelessTestSupport.h"

namespace {

// Checks the receive queue at two levels. QueueFixture puts one-byte messages straight into a
// CLiteListT over its own pool and drains it, to test their order and the fate of each index. The
// other tests go through TestManager: Deliver takes a message in, UpdateMPManager hands the
// waiting ones to a RecordingState, and the test compares what was recorded. Where messages must
// pile up, a second thread delivers them, because on the game thread the first one of a frame
// skips the queue. The RecordingState is a local destroyed before the manager, so m_pCurState is
// set back to null first.
struct QueueFixture {
    CMPDataPool pool;
    // Declared after the pool it points to, so it is destroyed first and its pointer never
    // outlives the pool.
    CLiteListT<MPData> list{&pool};
    QueueFixture() { pool.InitMPData(); }

    // Puts a message; says what became of it.
    int Put(unsigned key, uint8_t tag, bool acceptLate = false)
    {
        // The tag is the byte that Drain reads back as buffer[0]; it tells two messages with the
        // same key apart.
        return list.Insert(key, pool.GetMPData(1, 0, &tag), acceptLate);
    }
    // Drains the list: key and first byte of each message, in order.
    std::vector<std::pair<unsigned, int>> Drain()
    {
        std::vector<std::pair<unsigned, int>> out;
        while (list.Head()) {
            out.emplace_back(list.Head()->key, list.Head()->data->buffer[0]);
            list.RemoveHead();
        }
        return out;
    }
};

using Seq = std::vector<std::pair<unsigned, int>>;

}  // namespace

TEST(ReceiveQueue, OrdersByPackageIndexAndHandlesLateAndRepeatedIndices)
{
    struct Case {
        const char* name;
        bool acceptLate;
        std::vector<std::pair<unsigned, int>> first;  // put, then drained
        std::vector<std::pair<unsigned, int>> then;   // put after the drain
        Seq expected;                                 // what the second drain gives
        std::vector<int> fates;                       // what Insert said of each "then" message
    };
    using L = CLiteListT<MPData>;
    // What counts as late depends on what was drained, not on what was put: 3 after 5 is kept
    // while both wait, but once 7 has been drained 6 is dropped and 8 is kept. With accept-late, 6
    // is kept and comes out before 9.
    const Case cases[] = {
        {"5, 3, 4 in one drain", false, {}, {{5, 50}, {3, 30}, {4, 40}}, {{3, 30}, {4, 40}, {5, 50}},
         {L::kKept, L::kKept, L::kKept}},
        {"a late index after 7 is dropped", false, {{7, 70}}, {{6, 60}, {8, 80}}, {{8, 80}},
         {L::kDroppedLate, L::kKept}},
        {"accept-late takes it in order", true, {{7, 70}}, {{9, 90}, {6, 60}}, {{6, 60}, {9, 90}},
         {L::kKept, L::kKept}},
        {"a repeated index: the second is dropped", false, {}, {{4, 1}, {4, 2}}, {{4, 1}},
         {L::kKept, L::kDroppedDuplicate}},
        {"accept-late: the second replaces the first", true, {}, {{4, 1}, {4, 2}}, {{4, 2}}, {L::kKept, L::kKept}},
    };
    for (const Case& c : cases) {
        // A new queue for each case, since the last drained index would otherwise make later
        // cases' low keys late.
        QueueFixture q;
        for (auto [k, t] : c.first)
            q.Put(k, (uint8_t)t, c.acceptLate);
        q.Drain();
        std::vector<int> fates;
        for (auto [k, t] : c.then)
            fates.push_back(q.Put(k, (uint8_t)t, c.acceptLate));
        EXPECT_EQ(fates, c.fates) << c.name;
        EXPECT_EQ(q.Drain(), c.expected) << c.name;
        // This also covers the records of dropped and replaced messages, which Drain never
        // returns.
        EXPECT_EQ(q.pool.InUseCount(), 0) << c.name << ": every record goes back to the pool";
    }
}

TEST(ReceiveQueue, The257thWaitingMessageIsDroppedOrWithAcceptLateTheOldestIsLost)
{
    for (bool acceptLate : {false, true}) {
        TestManager m;
        m.wire = false;
        m.SetupAIManager(nullptr);
        RecordingState rec;
        m.m_pCurState = &rec;
        // Delivered off the game thread, so nothing is applied at once.
        std::thread producer([&] {
            for (uint32_t i = 0; i < 257; ++i) {
                // The number takes two bytes, low byte first, because 256 does not fit in one: it
                // is stored as 0, 1 and read back below as 0 | (1 << 8) = 256.
                uint8_t msg[4] = {0x30, 0, (uint8_t)i, (uint8_t)(i >> 8)};
                if (acceptLate)
                    m.SetAcceptLateForTest(true);
                m.Deliver(i + 1, msg, 4);
            }
        });
        producer.join();
        EXPECT_EQ(m.GetQueuedCount(), 256);
        EXPECT_EQ(m.GetQueueDrops(), 1) << "the lost message is counted";
        m.UpdateMPManager();
        // Must stop the test on failure, because front() and back() on an empty vector are
        // undefined.
        ASSERT_EQ(rec.got.size(), 256u);
        const int first = rec.got.front()[2] | (rec.got.front()[3] << 8);
        const int last = rec.got.back()[2] | (rec.got.back()[3] << 8);
        if (acceptLate) {
            EXPECT_EQ(first, 1) << "the oldest (0) is lost";
            EXPECT_EQ(last, 256);
        } else {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(last, 255) << "the 257th is dropped";
        }
        m.m_pCurState = nullptr;
    }
}

TEST(ReceiveQueue, AMessageOf8193BytesIsRefusedWithItsLogLineAnd8191BytesAreKeptWhole)
{
    TestManager m;
    m.wire = false;
    m.SetupAIManager(nullptr);
    RecordingState rec;
    m.m_pCurState = &rec;
    std::vector<uint8_t> big(8193, 0x5A), fits(8191, 0xA5);
    big[0] = fits[0] = 0x30;
    big[1] = fits[1] = 0;
    std::thread producer([&] {
        testing::internal::CaptureStdout();
        m.Deliver(1, big.data(), (int)big.size());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Error !!!! nSize Too large"), std::string::npos) << out;
        m.Deliver(2, fits.data(), (int)fits.size());
    });
    producer.join();
    EXPECT_EQ(m.GetQueuedCount(), 1);
    m.UpdateMPManager();
    ASSERT_EQ(rec.got.size(), 1u);
    // Comparing whole vectors checks the length as well as each byte, so a cut message would fail
    // here.
    EXPECT_EQ(rec.got[0], fits);
    m.m_pCurState = nullptr;
}

TEST(ReceiveQueue, OnTheGameThreadTheFirstMessageOfAFrameIsAppliedAtOnceAndASecondWaits)
{
    TestManager m;
    m.wire = false;
    m.SetupAIManager(nullptr);
    RecordingState rec;
    m.m_pCurState = &rec;
    const uint8_t a[2] = {0x30, 0}, b[2] = {0x31, 0}, c[2] = {0x32, 0};
    m.UpdateMPManager();  // a new frame: the flag is clear
    m.Deliver(1, a, 2);
    EXPECT_EQ(rec.got.size(), 1u) << "the first message of the frame is handled inside the read";
    m.Deliver(2, b, 2);
    EXPECT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(m.GetQueuedCount(), 1);
    m.UpdateMPManager();  // the flag was set last frame and is cleared: the single one goes
    EXPECT_EQ(rec.got.size(), 2u);
    m.Deliver(3, c, 2);   // at once again in this frame
    EXPECT_EQ(rec.got.size(), 3u);
    m.m_pCurState = nullptr;
}

TEST(ReceiveQueue, AProducerThreadAndTheGameThreadShareTheQueueWithoutLoss)
{
    // Run under ThreadSanitizer by scripts/tsan.
    TestManager m;
    m.wire = false;
    m.SetupAIManager(nullptr);
    RecordingState rec;
    m.m_pCurState = &rec;
    const uint32_t n = 20000;
    std::atomic<bool> done{false};
    // There is one producer, so the queue can only shrink between its count check and Deliver: it
    // goes on at 200 or fewer and leaves at most 201 waiting, below the limit of 256.
    std::thread producer([&] {
        for (uint32_t i = 1; i <= n; ++i) {
            uint8_t msg[6] = {0x30, 0};
            PutU32(msg, 2, i);
            // Keep the pool from overflowing: wait while it is nearly full.
            while (m.GetQueuedCount() > 200)
                std::this_thread::yield();
            m.Deliver(i, msg, 6);
        }
        done = true;
    });
    // done is read before the count and is set after the last Deliver, so the loop cannot end
    // between two messages while the queue happens to be empty.
    while (!done || m.GetQueuedCount() > 0)
        m.UpdateMPManager();
    producer.join();
    m.UpdateMPManager();
    ASSERT_EQ(rec.got.size(), (size_t)n);
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(MsgU32(rec.got[i].data(), 2), i + 1) << "in package order";
    m.m_pCurState = nullptr;
}
