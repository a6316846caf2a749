// The accelerometer through Qt Sensors: a sensor backend of the test's own
// feeds the touch controls' tilt option (shake to run, tilt at a throw-in)
// and the coach gesture; a machine without a sensor says so once and reads
// level.
#include <gtest/gtest.h>

#include <QAccelerometer>
#include <QCoreApplication>
#include <QSensorBackend>
#include <QSensorManager>

#include <cstdio>
#include <memory>
#include <string>

#include "shell/GLWidget.h"
#include "shell/Platform.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/system/InputHooks.h"
#include "src/system/Keypad.h"
#include "src/system/Paths.h"
#include "src/system/TouchScreen.h"
#include "src/system/VarsManager.h"
#include "tests/TestSupport.h"

namespace {

const char kBackendId[] = "tolvane.test.accelerometer";

// A sensor that reports what the test pushes.
class PushedAccelerometer : public QSensorBackend {
public:
    explicit PushedAccelerometer(QSensor* sensor) : QSensorBackend(sensor)
    {
        setReading<QAccelerometerReading>(&m_reading);
        addDataRate(1, 100);
        s_current = this;
    }
    ~PushedAccelerometer() override
    {
        if (s_current == this)
            s_current = nullptr;
    }
    void start() override { ++s_starts; }
    void stop() override { ++s_stops; }
    void Push(double x, double y, double z)
    {
        m_reading.setX(x);
        m_reading.setY(y);
        m_reading.setZ(z);
        m_reading.setTimestamp(++m_stamp);
        newReadingAvailable();
    }

    static PushedAccelerometer* s_current;
    static int s_starts, s_stops;

private:
    QAccelerometerReading m_reading;
    quint64 m_stamp = 0;
};
PushedAccelerometer* PushedAccelerometer::s_current = nullptr;
int PushedAccelerometer::s_starts = 0;
int PushedAccelerometer::s_stops = 0;

class PushedFactory : public QSensorBackendFactory {
public:
    QSensorBackend* createBackend(QSensor* sensor) override { return new PushedAccelerometer(sensor); }
};

QCoreApplication* App()
{
    static int argc = 1;
    static char name[] = "test_tilt";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return app;
}

void RegisterPushedSensor()
{
    static PushedFactory factory;
    if (!QSensorManager::isBackendRegistered(QAccelerometer::type, kBackendId))
        QSensorManager::registerBackend(QAccelerometer::type, kBackendId, &factory);
    QSensorManager::setDefaultBackend(QAccelerometer::type, kBackendId);
}

// A started game whose touch controls take the sensor's readings the way the
// GL widget's frame hands them over.
class Tilt : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        RegisterPushedSensor();
        // The tuning variables place the stick area (the game makes them
        // once its first state runs); they live as long as the program.
        if (!VarsManager::m_pVarMngr)
            new VarsManager();
        InitPathRoots();
        m_save = testsupport::MakeTempDir("tilt");
        ASSERT_FALSE(m_save.empty());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = std::make_unique<CGame>();
        m_game->Initialize();
        ts = m_game->GetTouchScreen();
        pad = m_game->GetKeypad();
        ASSERT_NE(ts, nullptr);
        ASSERT_NE(pad, nullptr);
        needUpdateAccel = false;
        needStartAccel = true;
        InstallAccelerometerHook();
        g_pGameApp = m_game.get();
        sensor = std::make_unique<Accelerometer>();
        sensor->setDataRate(40);
    }
    void TearDown() override
    {
        sensor.reset();
        g_pGameApp = nullptr;
        m_game.reset();
        g_inputHooks.setAccelerometerRunning = nullptr;
        needUpdateAccel = false;
        needStartAccel = true;
        InitPathRoots();
    }
    // One frame: the sensor's reading reaches the touch controls, which then
    // build this frame's keys.
    unsigned Frame(int mode = 0)
    {
        StepAccelerometer(sensor.get());
        pad->m_uiBuildKey &= ~(GKEY_SPRINT | GKEY_LEFT | GKEY_RIGHT | GKEY_B_TAP);
        ts->Update(mode);
        return pad->m_uiBuildKey;
    }
    void Push(double x, double y, double z)
    {
        ASSERT_NE(PushedAccelerometer::s_current, nullptr) << "the sensor backend was never created";
        PushedAccelerometer::s_current->Push(x, y, z);
    }

    std::string m_save;
    std::unique_ptr<CGame> m_game;
    std::unique_ptr<Accelerometer> sensor;
    CTouchScreen* ts = nullptr;
    CKeypad* pad = nullptr;
};

TEST_F(Tilt, TheTiltOptionRunsTheSensorAndAShakeTogglesTheRun)
{
    ts->SetControlScheme(0);
    ts->SetAccelerometerOption(true);
    const int starts = PushedAccelerometer::s_starts;
    Frame();  // the touch controls ask for tilt input
    EXPECT_TRUE(needUpdateAccel);
    Frame();  // the sensor starts
    EXPECT_EQ(PushedAccelerometer::s_starts, starts + 1);
    ASSERT_TRUE(sensor->isActive());
    ASSERT_TRUE(sensor->hasSensor());

    // Lying still with a finger on the stick: the first reading is the
    // reference, so gravity alone is no shake, however long.
    const TouchPoint stick{static_cast<short>(320 - 377), 133};
    ts->TouchBegan(stick, 1);
    ASSERT_EQ(ts->GetTouchType(1), TOUCH_STICK);
    Push(0.0, 0.0, 9.8);
    for (int i = 0; i < 45; ++i)  // twice the run's 20-frame delay
        EXPECT_EQ(Frame() & GKEY_SPRINT, 0u) << i;
    EXPECT_EQ(ts->m_accZ, 98);

    // A shake sideways turns the run on; the phone at rest keeps it.
    Push(12.0, 0.0, 9.8);
    EXPECT_NE(Frame() & GKEY_SPRINT, 0u);
    Push(0.0, 0.0, 9.8);
    EXPECT_NE(Frame() & GKEY_SPRINT, 0u);
    EXPECT_EQ(ts->m_accX, 0);
    // Lifting the finger ends the run.
    ts->TouchEnded(stick, 1);
    EXPECT_EQ(Frame() & GKEY_SPRINT, 0u);

    // The option off: the touch controls let go and the sensor stops.
    ts->SetAccelerometerOption(false);
    Frame();
    EXPECT_FALSE(needUpdateAccel);
    Frame();
    EXPECT_FALSE(sensor->isActive());
}

TEST_F(Tilt, TiltingAtAThrowInAimsLeftOrRight)
{
    Frame(2);  // a throw-in always reads the sensor
    Frame(2);
    ASSERT_TRUE(sensor->isActive());
    struct Case {
        double y;  // the sensor's y; the touch controls get it negated
        unsigned keys;
    } cases[] = {{0.0, 0u}, {6.0, GKEY_RIGHT}, {-6.0, GKEY_LEFT}, {4.0, 0u}, {-4.0, 0u}};
    for (const Case& c : cases) {
        Push(0.0, c.y, 8.0);
        Frame(2);  // the reading becomes the reference
        EXPECT_EQ(Frame(2) & (GKEY_LEFT | GKEY_RIGHT | GKEY_B_TAP), c.keys) << c.y;
    }
}

TEST_F(Tilt, AJoltOfThePhoneIsACoachGesture)
{
    ts->SetControlScheme(0);
    ts->SetAccelerometerOption(true);
    Frame();
    Frame();
    Push(0.0, 0.0, 9.8);
    for (int i = 0; i < 4; ++i)
        Frame();
    ts->ClearAll();
    struct Case {
        double x, y, z;
        int gesture;
    } cases[] = {
        {0.0, 0.0, 9.8, 0},   // at rest
        {0.0, 0.0, 17.8, 1},  // up and down
        {8.0, 0.0, 9.8, 2},   // sideways
        {0.0, 8.0, 9.8, 2},   // forwards
        {8.0, 8.0, 17.8, 3},  // every way at once
    };
    for (const Case& c : cases) {
        ts->ClearAll();
        Push(c.x, c.y, c.z);
        Frame();  // the coach interaction updates the touch controls first
        EXPECT_EQ(ts->ParseCoachAccelerometer(), c.gesture) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(curCoachStatus, c.gesture);
        Push(0.0, 0.0, 9.8);
        for (int i = 0; i < 6; ++i)
            Frame();
    }
}

TEST_F(Tilt, WithoutASensorTheGameSaysSoOnceAndPlaysLevel)
{
    sensor = std::make_unique<Accelerometer>(nullptr, QByteArray("tolvane.test.no.such.sensor"));
    sensor->setDataRate(40);
    ts->SetControlScheme(0);
    const TouchPoint stick{static_cast<short>(320 - 377), 133};
    ts->TouchBegan(stick, 1);
    // The option on and off again: the sensor is started and stopped twice.
    for (int round = 0; round < 2; ++round) {
        ts->SetAccelerometerOption(true);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(Frame() & GKEY_SPRINT, 0u);
        EXPECT_TRUE(sensor->isActive());
        EXPECT_FALSE(sensor->hasSensor());
        EXPECT_EQ(ts->m_accX, 0);
        EXPECT_EQ(ts->m_accY, 0);
        EXPECT_EQ(ts->m_accZ, 0);
        EXPECT_EQ(ts->ParseCoachAccelerometer(), 0);
        ts->SetAccelerometerOption(false);
        Frame();
        Frame();
        EXPECT_FALSE(sensor->isActive());
    }
    EXPECT_EQ(sensor->missingSensorReports(), 1);
    ts->TouchEnded(stick, 1);
}

}  // namespace
