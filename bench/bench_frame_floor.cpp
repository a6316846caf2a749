// The floor of a drawn frame on this machine: a minimal OpenGL ES 2.0
// program that draws one full-screen textured quad per frame, in a
// full-screen QOpenGLWidget redrawn by a 33 ms timer, as the game's window
// is. It runs for a number of frames (the first argument, 300 by default)
// and prints the process CPU time per frame (every thread: the software
// rasteriser's too), the figure the game's frame is compared with
// (scripts/frame-cost runs both on one X server):
//   floor: N frames; process CPU per frame mean M ms
#include <time.h>

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double ProcessCpuMs()
{
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0.0;
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

class QuadWidget : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit QuadWidget(int frames) : m_frames(frames) {}

protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        const char* vs =
            "attribute vec2 a_pos;\nvarying vec2 v_uv;\n"
            "void main() { v_uv = a_pos * 0.5 + 0.5; gl_Position = vec4(a_pos, 0.0, 1.0); }\n";
        const char* fs =
            "precision mediump float;\nvarying vec2 v_uv;\nuniform sampler2D u_tex;\n"
            "void main() { gl_FragColor = texture2D(u_tex, v_uv); }\n";
        GLuint v = glCreateShader(GL_VERTEX_SHADER);
        glShaderSource(v, 1, &vs, nullptr);
        glCompileShader(v);
        GLuint f = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(f, 1, &fs, nullptr);
        glCompileShader(f);
        m_program = glCreateProgram();
        glAttachShader(m_program, v);
        glAttachShader(m_program, f);
        glBindAttribLocation(m_program, 0, "a_pos");
        glLinkProgram(m_program);
        // A 1024 x 512 texture of stripes, sampled linearly over the screen.
        const int w = 1024, h = 512;
        std::vector<unsigned char> texels((size_t)w * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &texels[((size_t)y * w + x) * 4];
                p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = (unsigned char)((x ^ y) & 0xFF), p[3] = 255;
            }
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    void paintGL() override
    {
        const double now = ProcessCpuMs();
        if (m_last >= 0 && m_drawn > kWarmUp)
            m_cpu.push_back(now - m_last);
        m_last = now;
        static const float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glViewport(0, 0, width() * devicePixelRatio(), height() * devicePixelRatio());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
        if (++m_drawn >= m_frames + kWarmUp + 1) {
            double sum = 0;
            for (double c : m_cpu)
                sum += c;
            std::printf("floor: %zu frames; process CPU per frame mean %.2f ms\n", m_cpu.size(),
                        m_cpu.empty() ? 0.0 : sum / m_cpu.size());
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
    GLuint m_program = 0;
    GLuint m_texture = 0;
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
