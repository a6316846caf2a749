// Entry point of every test program. The programs find the generated sample
// data and their scratch area by themselves (unless the environment already
// names them), so they run the same from ctest and by hand.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("TOLVANE_DATA_DIR", TOLVANE_TEST_DATA_DIR, 0);
    setenv("TOLVANE_TEST_TMP", TOLVANE_TEST_TMP_DIR, 0);
    // A multiplayer manager searches for hosts by broadcast; in tests the
    // probe stays on the loopback address.
    setenv("TOLVANE_MP_BROADCAST_ADDR", "127.0.0.1", 0);
    mkdir(std::getenv("TOLVANE_TEST_TMP"), 0755);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// LeakSanitizer (sanitizer build): Mesa's software GL driver keeps
// allocations of its own (texture and context state) that it does not free
// at process exit, and so does fontconfig (its configuration, loaded once
// when Qt first measures text).
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libfontconfig.so\n"; }
