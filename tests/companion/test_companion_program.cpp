// The built companion program: its start arguments, and the one message it
// sends to the game per run ("RESUMEGAME" through the back-to-game button,
// after the login file is written; "QUIT" when the session closes it),
// received by a fake game service on a private session bus. Its window is
// photographed with the local community page and its bars.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "companion/LoginFile.h"
#include "tests/companion/CompanionTestSupport.h"
#include "tests/online_service/ServiceProcess.h"
#include "tests/shell/PrivateDisplay.h"

namespace {

// A session bus of this test program's own.
class PrivateBus {
public:
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            close(fds[0]);
            // The bus ends with the test program and keeps none of its
            // output channels (a runner waits for those to close).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
                close(null);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", ("--print-address=" + fd).c_str(),
                   (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string address;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(fds[0]);
        if (address.empty())
            return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        return true;
    }
    ~PrivateBus()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// The game's end of the channel: records every command and whether the
// login file existed when it came.
class FakeGame : public QDBusVirtualObject {
public:
    QStringList received;
    QList<bool> loginFileThere;
    std::string loginFile;

    QString introspect(const QString&) const override
    {
        return "<interface name=\"com.brenmoor.QtDBus.KX2011\"><method name=\"recive\">"
               "<arg name=\"command\" type=\"s\" direction=\"in\"/></method></interface>";
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != "recive")
            return false;
        received << message.arguments().value(0).toString();
        loginFileThere << QFile::exists(QString::fromStdString(loginFile));
        connection.send(message.createReply());
        return true;
    }
};

struct ProgramRun {
    int exitCode = -1;
    bool ended = false;
    std::string out;
};

class CompanionProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_display = std::make_unique<PrivateDisplay>();
        s_bus = std::make_unique<PrivateBus>();
        ASSERT_TRUE(s_display->Start()) << "no Xvfb";
        ASSERT_TRUE(s_bus->Start()) << "no dbus-daemon";
        CompanionTestApp();
        s_game = std::make_unique<FakeGame>();
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerService("com.brenmoor.QtDBus.KX2011"));
        ASSERT_TRUE(bus.registerVirtualObject("/", s_game.get()));
    }
    static void TearDownTestSuite()
    {
        if (s_game)
            QDBusConnection::sessionBus().unregisterObject("/");
        s_game.reset();
        s_bus.reset();
        s_display.reset();
    }
    void SetUp() override
    {
        s_game->received.clear();
        s_game->loginFileThere.clear();
        // One file per test process: ctest runs the tests of this file side by side.
        loginFile = std::string(std::getenv("TOLVANE_TEST_TMP")) + "/companion_program_login_" +
                    std::to_string(getpid()) + ".dat";
        std::remove(loginFile.c_str());
        s_game->loginFile = loginFile;
        dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/companion_program";
        std::filesystem::create_directories(dir);
    }

    // Runs the program; `whenLoaded` is called once its first page loaded.
    ProgramRun Start(const QStringList& args, const QStringList& env, const std::function<void(QProcess&)>& whenLoaded = {})
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove("QT_QPA_PLATFORM");
        e.insert("TOLVANE_ZORVU_LOGIN_FILE", QString::fromStdString(loginFile));
        for (const QString& kv : env)
            e.insert(kv.section('=', 0, 0), kv.section('=', 1, -1));
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        ProgramRun run;
        bool loaded = false;
        QObject::connect(&p, &QProcess::readyRead, [&] {
            run.out += p.readAll().toStdString();
            if (!loaded && run.out.find("zorvu: load ") != std::string::npos) {
                loaded = true;
                if (whenLoaded)
                    whenLoaded(p);
            }
        });
        p.start(TOLVANE_COMPANION_BIN, args);
        run.ended = PumpUntil([&] { return p.state() == QProcess::NotRunning; }, 90000);
        if (!run.ended) {
            p.kill();
            p.waitForFinished();
        }
        run.out += p.readAll().toStdString();
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        std::ofstream(dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log") << run.out;
        return run;
    }

    static std::unique_ptr<PrivateDisplay> s_display;
    static std::unique_ptr<PrivateBus> s_bus;
    static std::unique_ptr<FakeGame> s_game;
    std::string loginFile;
    std::string dir;
};

std::unique_ptr<PrivateDisplay> CompanionProgram::s_display;
std::unique_ptr<PrivateBus> CompanionProgram::s_bus;
std::unique_ptr<FakeGame> CompanionProgram::s_game;

TEST_F(CompanionProgram, NoneOrFourArgumentsEndAtOnceWithoutAWindow)
{
    const QStringList cases[] = {{}, {"1", "2", "3", "4"}, {"48170"}};
    for (const QStringList& args : cases) {
        const ProgramRun run = Start(args, {});
        ASSERT_TRUE(run.ended) << args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.find("zorvu: load"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("EnTask"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(s_game->received.isEmpty()) << s_game->received.join(',').toStdString();
}

TEST_F(CompanionProgram, BackToTheGameSendsResumeAfterWritingTheLogin)
{
    testsupport::ServiceProcess svc;
    ASSERT_TRUE(svc.Start()) << svc.Failure();
    const std::string shot = dir + "/community_page.png";
    std::remove(shot.c_str());
    // Button 2 (back to the game) lies at (410..470, 10..45) of the page,
    // 40 pixels below the window's top; it is tapped after the first load,
    // once the window has been photographed.
    const QStringList env = {"TOLVANE_COMMUNITY_URL=" + QString::fromStdString(svc.BaseUrl("http")),
                             "TOLVANE_COMPANION_SHOTS=1=" + QString::fromStdString(shot),
                             "TOLVANE_COMPANION_TAPS=1:440,67"};
    // The web app's login form holds a login to be remembered.
    svc.Post("/_test/community/vars",
             "sUserUid=1001\niInboxMessages=3\niGamesMessages=0\niFriendsMessages=1\niGameId=48170\n"
             "sSubject=Play Tolvane 2011 with me\nbIsFriend=0\nbShowAdd=1\nbShowEvaluate=1\niUserId=1002\n"
             "sUserName=Mara\nsTitle=Zorvu\nstrUserName=mara\nstrPassword=s3cret\nblnRememberMe=1\n");
    const ProgramRun run = Start({"48170", "2", "-9223372036854775808"}, env);
    ASSERT_TRUE(run.ended) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(s_game->received, QStringList{"RESUMEGAME"}) << run.out;
    EXPECT_TRUE(s_game->loginFileThere.value(0)) << "the login file was not written before RESUMEGAME";
    EXPECT_NE(run.out.find("EnTask"), std::string::npos) << run.out;
    struct stat st {};
    ASSERT_EQ(stat(loginFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const zorvu::LoginFields kept = zorvu::ReadLoginFile(loginFile);
    EXPECT_EQ(kept.userName, "mara");
    EXPECT_EQ(kept.password, "s3cret");

    // The start URL in German, the trophy report with only bit 63.
    std::string log = svc.Get("/_test/community/log");
    EXPECT_NE(log.find("GET\thttp\t/zorvu/?lg=DE&"), std::string::npos) << log;
    EXPECT_NE(log.find("GGI=48170"), std::string::npos) << log;
    EXPECT_NE(log.find("POST\thttp\t/zorvu/index/add-trophy/android_uid/1001/ggi_game/48170\t"
                       "application/x-www-form-urlencoded\ttrophy_id%5B%5D=63\n"),
              std::string::npos)
        << log;

    // The portrait window with the page and both bars.
    const QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    EXPECT_EQ(img.size(), QSize(480, 854));
    QSet<QRgb> page, bottom;
    for (int y = 110; y < 700; y += 3)
        for (int x = 0; x < 480; x += 3)
            page.insert(img.pixel(x, y) & 0xFFFFFF);
    for (int y = 774; y < 844; y += 2)
        for (int x = 45; x < 435; x += 2)
            bottom.insert(img.pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(page.size(), 10) << "the web page area is nearly blank";
    EXPECT_TRUE(page.contains(0xFFFFFF)) << "no white page";
    EXPECT_GT(bottom.size(), 10) << "no bottom bar";
    // The back-to-game button's orange plate at the top right.
    int orange = 0;
    for (int y = 52; y < 84; ++y)
        for (int x = 412; x < 468; ++x) {
            const QColor c = img.pixelColor(x, y);
            orange += (c.red() > 100 && c.red() > c.blue() + 50) ? 1 : 0;
        }
    EXPECT_GT(orange, 300) << "no back-to-game button";
    std::printf("screenshot %s\n", shot.c_str());
}

TEST_F(CompanionProgram, SessionClosingTheProgramSendsQuit)
{
    testsupport::ServiceProcess svc;
    ASSERT_TRUE(svc.Start()) << svc.Failure();
    const QStringList env = {"TOLVANE_COMMUNITY_URL=" + QString::fromStdString(svc.BaseUrl("http"))};
    const ProgramRun run = Start({"48170", "0"}, env, [](QProcess& p) { kill(static_cast<pid_t>(p.processId()), SIGTERM); });
    ASSERT_TRUE(run.ended) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(s_game->received, QStringList{"QUIT"}) << run.out;
    EXPECT_NE(run.out.find("EnTask"), std::string::npos) << run.out;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(loginFile))) << "the login file is written only on the hand-back";
    // English start URL with an empty login.
    const std::string log = svc.Get("/_test/community/log");
    EXPECT_NE(log.find("/zorvu/?lg=EN&"), std::string::npos) << log;
    EXPECT_NE(log.find("&username=&pass=&remember_me=0&"), std::string::npos) << log;
}

}  // namespace
