// The pieces the frame benchmarks share: a shader program built from its two
// sources, and the minimal frame the game's frames are compared with (one
// full-screen quad textured with a 1024 x 512 picture, every texel its own
// colour, sampled linearly). `gl` is anything that has the OpenGL ES 2.0
// entry points it calls as members: a QOpenGLFunctions, or a small forwarder
// to the library's own functions. Include the GL header before this one.
#pragma once

#include <vector>

namespace quad {

// Compiles the two shaders, links them with attribute 0 named `attribute0`
// and answers the program (the shaders go with it).
template <class Gl>
GLuint BuildProgram(Gl& gl, const char* vertex, const char* fragment, const char* attribute0)
{
    const GLuint program = gl.glCreateProgram();
    const char* sources[2] = {vertex, fragment};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
        const GLuint shader = gl.glCreateShader(kinds[i]);
        gl.glShaderSource(shader, 1, &sources[i], nullptr);
        gl.glCompileShader(shader);
        gl.glAttachShader(program, shader);
        gl.glDeleteShader(shader);
    }
    gl.glBindAttribLocation(program, 0, attribute0);
    gl.glLinkProgram(program);
    return program;
}

// The full-screen quad: its program and its texture, made once a context
// is current, and its draw (clear, then the quad as a triangle strip).
struct TexturedQuad {
    GLuint program = 0;
    GLuint texture = 0;

    template <class Gl>
    void Make(Gl& gl)
    {
        static const char* kVertex =
            "attribute vec2 a_pos;\nvarying vec2 v_uv;\n"
            "void main() { v_uv = a_pos * 0.5 + 0.5; gl_Position = vec4(a_pos, 0.0, 1.0); }\n";
        static const char* kFragment =
            "precision mediump float;\nvarying vec2 v_uv;\nuniform sampler2D u_tex;\n"
            "void main() { gl_FragColor = texture2D(u_tex, v_uv); }\n";
        program = BuildProgram(gl, kVertex, kFragment, "a_pos");
        const int w = 1024, h = 512;
        std::vector<unsigned char> texels((size_t)w * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &texels[((size_t)y * w + x) * 4];
                p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = (unsigned char)((x ^ y) & 0xFF), p[3] = 255;
            }
        gl.glGenTextures(1, &texture);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }

    template <class Gl>
    void Draw(Gl& gl) const
    {
        static const float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glUseProgram(program);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glEnableVertexAttribArray(0);
        gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

}  // namespace quad
