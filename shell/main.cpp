// Entry of the game program: single-instance check on the session bus, the
// main window, and the Qt event loop.
#include <unistd.h>

#include <QApplication>
#include <QPalette>
#include <QSurfaceFormat>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/m3d/MathRandom.h"
#include "shell/MainWindow.h"
#include "shell/ServiceHandler.h"
#include "src/Wireless/BT_Function.h"
#include "src/game/CoreData.h"
#include "src/game/GSMenu.h"
#include "src/game/Game.h"
#include "src/game/menus/frontend/ConfirmMenu.h"
#include "src/game/menus/multiplayer/MPMenu.h"
#include "src/system/Paths.h"

namespace {

const char kUsage[] =
    "usage: Tolvane2011 [--match [HOME AWAY]] [--cpu] [--length 0-4] [--ratio 1|2|4|8|16|32]\n"
    "  --match [HOME AWAY]  a friendly between two team ids straight away\n"
    "  --cpu                the computer plays both sides: of that friendly, or without --match\n"
    "                       of every match started from the screens (a developer's aid)\n"
    "  --length 0-4         the match length setting, 4 the shortest (with --match or --cpu)\n"
    "  --ratio 1|2|4|8|16|32 the speed of a match the computer plays (with --match or --cpu)";

}  // namespace

int main(int argc, char* argv[])
{
    // Lines reach a pipe or a log as they are printed.
    setvbuf(stdout, nullptr, _IOLBF, 0);

    // Without its core data the game would run on showing nothing: say what
    // is missing and where it was looked for, and end, before any window or
    // bus name exists.
    const std::string pathProblem = InitPathRoots();
    if (!pathProblem.empty()) {
        printf("Tolvane2011 cannot start: %s\n", pathProblem.c_str());
        return CoreData::kExitMissingData;
    }
    std::string problem = CoreData::CheckFiles();
    if (!problem.empty()) {
        printf("%s\n", problem.c_str());
        return CoreData::kExitMissingData;
    }

    // The game's random numbers start from the clock once per run; the match
    // runner and the tests seed them explicitly instead. A developer's run
    // may fix the seed (TOLVANE_RANDOM_SEED, a whole number below 2^32), so
    // that a scripted walk meets the same draws every time.
    uint32_t seed = (uint32_t)time(nullptr) ^ ((uint32_t)getpid() << 16);
    if (const char* fixed = getenv("TOLVANE_RANDOM_SEED")) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = strtoull(fixed, &end, 10);
        if (errno == 0 && end != fixed && *end == '\0' && fixed[0] != '-' && v <= 0xFFFFFFFFull)
            seed = (uint32_t)v;
        else
            printf("TOLVANE_RANDOM_SEED \"%.32s\" is not a whole number below 2^32; the clock seeds the game\n", fixed);
    }
    Math::SeedRandom(seed);

    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication app(argc, argv);
    installSignalHandlers();

    // "--match [HOME AWAY] [--cpu] [--length N] [--ratio N]" goes from the
    // start straight into a friendly; "--cpu [--length N] [--ratio N]" alone
    // has the computer play every match (Qt has taken its own arguments out).
    CGame::MatchStart start;
    std::string badArgument;
    if (!CGame::ParseMatchStart(argc, argv, start, badArgument)) {
        fprintf(stderr, "%s\n%s\n", badArgument.c_str(), kUsage);
        return 2;  // a usage error, as the command-line tools answer one
    }
    CGame::SetStartRequest(start);

    if (isRunning()) {
        sendMessage("MAXIMIZE");
        return 0;
    }
    bool nameTaken = false;
    registerService(&nameTaken);
    if (nameTaken) {
        // Another start won the race for the name: behave as the second start.
        sendMessage("MAXIMIZE");
        return 0;
    }
    // A Bluetooth host's run that ended without giving the adapter its name
    // back (a crash) left the name in the save area: it goes back now.
    restoreNameLeftBehind();

    // The store-exit state opens its pages and the menu state re-applies the
    // screen-saver choice through the platform layer.
    g_platformPages = PlatformPageHooks{startIGP, startTwitter, startFacebook, enableScreenSaver, disableScreenSaver};
    CMPMenu::s_pfnIsPhoneOnline = isPhoneOnline;
    // The quit question of the title ends the program through the shell.
    g_pfnExitApplication = exitApplication;

    MainWindow* window = new MainWindow();
    window_handler = window;

    QPalette pal = app.palette();
    pal.setColor(QPalette::Window, Qt::black);
    app.setPalette(pal);
    window->setPalette(pal);

    window->showFullScreen();
    int rc = app.exec();
    window_handler = nullptr;
    delete window;
    return rc;
}
