// Small value types of the GL layer: float vectors and matrices stored column
// by column as GL stores them (element (row r, column c) at index c * 4 + r).
#pragma once

#include <cstring>

namespace OpenGLES {

template <typename T>
struct Vector3 {
    T v[3];
    Vector3() : v{0, 0, 0} {}
    Vector3(T x, T y, T z) : v{x, y, z} {}
    T& operator[](int i) { return v[i]; }
    const T& operator[](int i) const { return v[i]; }
};

template <typename T>
struct Vector4 {
    T v[4];
    Vector4() : v{0, 0, 0, 0} {}
    Vector4(T x, T y, T z, T w) : v{x, y, z, w} {}
    explicit Vector4(const T* p) : v{p[0], p[1], p[2], p[3]} {}
    T& operator[](int i) { return v[i]; }
    const T& operator[](int i) const { return v[i]; }
};

template <typename T>
struct Matrix3x3 {
    T m[9];
    Matrix3x3() { std::memset(m, 0, sizeof(m)); }
    explicit Matrix3x3(const T* p) { std::memcpy(m, p, sizeof(m)); }
    T& operator[](int i) { return m[i]; }
    const T& operator[](int i) const { return m[i]; }
};

template <typename T>
struct Matrix4x4 {
    T m[16];
    Matrix4x4() { std::memset(m, 0, sizeof(m)); }
    explicit Matrix4x4(const T* p) { std::memcpy(m, p, sizeof(m)); }
    T& operator[](int i) { return m[i]; }
    const T& operator[](int i) const { return m[i]; }
};

}  // namespace OpenGLES
