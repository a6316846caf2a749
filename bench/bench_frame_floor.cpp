// The floor of a drawn frame on this machine: a minimal OpenGL ES 2.0
// program that draws one full-screen textured quad per frame, in a
// full-screen QOpenGLWidget redrawn by a 33 ms timer, as the game's window
// is. It runs for a number of frames (the first argument, 300 by default)
// and prints the process CPU time per frame (every thread: the software
// rasteriser's too), the figure the game's frame is compared with
// (scripts/frame-cost runs both on one X server):
//   floor: N frames; process CPU per frame mean M ms; peak resident K kB
// The peak resident size (the kernel's high-water mark) is the floor of a
// program's memory on the same GL driver and toolkit (scripts/match-memory).
#include <time.h>

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "QuadProgram.h"

namespace {

double ProcessCpuMs()
{
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0.0;
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// VmHWM of this process in kB, 0 when /proc cannot tell.
long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

class QuadWidget : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit QuadWidget(int frames) : m_frames(frames) {}

protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        m_quad.Make(static_cast<QOpenGLFunctions&>(*this));
    }
    void paintGL() override
    {
        const double now = ProcessCpuMs();
        if (m_last >= 0 && m_drawn > kWarmUp)
            m_cpu.push_back(now - m_last);
        m_last = now;
        glViewport(0, 0, width() * devicePixelRatio(), height() * devicePixelRatio());
        m_quad.Draw(static_cast<QOpenGLFunctions&>(*this));
        glFinish();
        if (++m_drawn >= m_frames + kWarmUp + 1) {
            double sum = 0;
            for (double c : m_cpu)
                sum += c;
            std::printf("floor: %zu frames; process CPU per frame mean %.2f ms; peak resident %ld kB\n",
                        m_cpu.size(), m_cpu.empty() ? 0.0 : sum / m_cpu.size(), PeakResidentKb());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
    }

private:
    enum { kWarmUp = 10 };
    int m_frames;
    int m_drawn = 0;
    double m_last = -1;
    std::vector<double> m_cpu;
    quad::TexturedQuad m_quad;
};

}  // namespace

int main(int argc, char* argv[])
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    QuadWidget widget(frames);
    widget.showFullScreen();
    QTimer timer;
    timer.setInterval(33);
    QObject::connect(&timer, &QTimer::timeout, &widget, [&widget] { widget.update(); });
    timer.start();
    return app.exec();
}
