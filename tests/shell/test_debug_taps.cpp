// The developer's scripted taps are read with bounds: extreme numbers are
// refused with a line saying which item, and the taps before it are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/DebugTaps.h"

namespace {

// Feeds tap scripts to ParseDebugTaps and checks its result, the list it fills and its error text,
// then runs PlaceMomentTaps over a parsed list. An item is a frame, or a moment name plus an
// offset, followed by a point and optionally a screen after an @. Taps given by frame are complete
// once parsed, while moment taps hold frame -1 until PlaceMomentTaps is called with their moment's
// name and frame.
TEST(DebugTaps, ReadsTheTapsAndRefusesNumbersOutOfBounds)
{
    // The rows pin the limits from both sides: frame 100000000 with coordinates 100000 and -100000
    // passes, frame 100000001 and screen 1001 do not.
    struct Case {
        const char* text;
        bool whole;
        // Reading ends at the first bad item, so "10:1,1x;20:1,1" keeps none although its second
        // item is well formed.
        size_t kept;
        const char* badItem;  // the item the error line names
    } cases[] = {
        {"", true, 0, nullptr},
        {"10:100,200", true, 1, nullptr},
        {"10:100,200;40:-5,7;", true, 2, nullptr},
        {"10:100,200;20:-2147483648,5", false, 1, "item 2 \"20:-2147483648,5\""},
        {"10:2147483647,5", false, 0, "item 1 \"10:2147483647,5\""},
        {"9223372036854775807:1,1", false, 0, "item 1"},
        {"99999999999999999999999:1,1", false, 0, "item 1"},
        {"-1:1,1", false, 0, "item 1"},
        {"10:1,1;20:1", false, 1, "item 2 \"20:1\""},
        {"10:1,1x;20:1,1", false, 0, "item 1 \"10:1,1x\""},
        {"10: 1,1", false, 0, "item 1"},
        {"100000000:100000,-100000", true, 1, nullptr},
        {"100000001:1,1", false, 0, "item 1"},
        {"kickoff+30:10,20;5:1,1", true, 2, nullptr},
        {"kickoff30:10,20", false, 0, "item 1"},
        {"kickoff+:10,20", false, 0, "item 1"},
        {"Kickoff+3:10,20", false, 0, "item 1"},
        {"kickoff+-3:10,20", false, 0, "item 1"},
        {"screen2+30:1,1@2;screen108+5:3,4", true, 2, nullptr},
        {"2screen+30:1,1", false, 0, "item 1"},
        {"10:1,1@123;kickoff+3:1,2@26;5:1,1", true, 3, nullptr},
        {"10:1,1@", false, 0, "item 1"},
        {"10:1,1@x", false, 0, "item 1"},
        {"10:1,1@1001", false, 0, "item 1"},
        {"10:1,1@-1", false, 0, "item 1"},
    };
    for (const Case& c : cases) {
        std::vector<DebugTap> taps;
        std::string error;
        EXPECT_EQ(ParseDebugTaps(c.text, taps, &error), c.whole) << c.text;
        EXPECT_EQ(taps.size(), c.kept) << c.text;
        if (c.badItem)
            EXPECT_NE(error.find(c.badItem), std::string::npos) << c.text << ": " << error;
        else
            EXPECT_EQ(error, "") << c.text;
    }
    std::vector<DebugTap> taps;
    ASSERT_TRUE(ParseDebugTaps("12:-3,854", taps, nullptr));
    EXPECT_EQ(taps[0].frame, 12);
    EXPECT_EQ(taps[0].x, -3);
    EXPECT_EQ(taps[0].y, 854);
    // Without an @ part the screen is -1.
    EXPECT_EQ(taps[0].screen, -1);
    taps.clear();
    ASSERT_TRUE(ParseDebugTaps("12:3,4@123", taps, nullptr));
    EXPECT_EQ(taps[0].screen, 123);
    EXPECT_EQ(taps[0].y, 4);
    // A null script counts as whole, like an empty one.
    EXPECT_TRUE(ParseDebugTaps(nullptr, taps, nullptr));
}

TEST(DebugTaps, MomentTapsWaitForTheirMoment)
{
    std::vector<DebugTap> taps;
    ASSERT_TRUE(ParseDebugTaps("halftimestats+20:5,6;kickoff+3:1,2;7:8,9", taps, nullptr));
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[0].frame, -1);
    EXPECT_EQ(taps[1].frame, -1);
    EXPECT_EQ(taps[2].frame, 7);
    PlaceMomentTaps(taps, "kickoff", 400);
    EXPECT_EQ(taps[0].frame, -1);
    // The offset is added to the moment's frame, 400 + 3; the tap waiting for another moment stays
    // at -1.
    EXPECT_EQ(taps[1].frame, 403);
    PlaceMomentTaps(taps, "kickoff", 900);  // a tap is placed once
    EXPECT_EQ(taps[1].frame, 403);
    PlaceMomentTaps(taps, "halftimestats", 1000);
    EXPECT_EQ(taps[0].frame, 1020);
    EXPECT_EQ(taps[2].frame, 7);
}

}  // namespace
