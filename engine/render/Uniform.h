// Typed fixed-function values of the GL layer: uniforms that remember their
// value and whether it reached the current program, state uniforms that also
// produce a #define line and pull shader files into a variant, and vertex
// attributes that remember a client array.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/OpenGLESMath.h"

namespace OpenGLES {
namespace OpenGLES2 {

class ShaderFile;
class ShaderProgram;

class UniformBase {
public:
    explicit UniformBase(int location) : m_location(location) {}
    virtual ~UniformBase() {}
    UniformBase(const UniformBase&) = delete;
    UniformBase& operator=(const UniformBase&) = delete;

    // Sends the value to the program unless it has been sent already.
    virtual void upload(ShaderProgram* program) = 0;
    // Shader files this value adds to a variant (none while the parent is 0).
    virtual std::vector<ShaderFile*> getAdditionalRequiredShaderFiles() = 0;
    // The value as an int for key and parent tests (0 for vectors and matrices).
    virtual int getIntValue() const { return 0; }

    // A new location means a new program: the value must be sent again.
    void setLocation(int location)
    {
        m_location = location;
        m_uploaded = false;
    }
    int getLocation() const { return m_location; }
    bool isUploaded() const { return m_uploaded; }
    // Marks the value as already held by the current program.
    void markUploaded() { m_uploaded = true; }
    void setFather(UniformBase* father) { m_father = father; }
    UniformBase* getFather() const { return m_father; }
    void addAdditionalRequiredShaderFile(int value, ShaderFile* file) { m_files.emplace_back(value, file); }

protected:
    bool fatherIsOff() const { return m_father != nullptr && m_father->getIntValue() == 0; }

    int m_location;
    bool m_uploaded = false;
    std::vector<std::pair<int, ShaderFile*>> m_files;
    UniformBase* m_father = nullptr;
};

template <typename T>
class Uniform : public UniformBase {
public:
    explicit Uniform(const T& value) : UniformBase(-1), m_value(value) {}
    Uniform() : UniformBase(-1), m_value() {}

    // Every write marks the value for sending; equal values are not compared.
    void setValue(const T& value)
    {
        m_value = value;
        m_uploaded = false;
    }
    const T& getValue() const { return m_value; }
    // Writable access for component-wise setters; marks the value for sending.
    T& editValue()
    {
        m_uploaded = false;
        return m_value;
    }

    void upload(ShaderProgram* program) override;
    std::vector<ShaderFile*> getAdditionalRequiredShaderFiles() override;
    int getIntValue() const override;

protected:
    T m_value;
};

// A fixed-function switch (bool) or mode (int) that selects the shader
// variant: its #define goes into the sources of its define files, and it may
// add shader files to the variant for particular values.
template <typename T>
class UniformState : public Uniform<T> {
public:
    UniformState(ShaderFile* file, const char* name, T value = T()) : Uniform<T>(value), m_name(name)
    {
        m_defineFiles.push_back(file);
    }

    // Effective value: 0 while a parent is set and its effective value is 0.
    T getValue() const { return this->fatherIsOff() ? T() : this->m_value; }
    // Own value, whatever the parent says.
    const T& getRawValue() const { return this->m_value; }

    // "#define NAME value\n" with the own (not the effective) value.
    std::string getDefine() const;
    const std::string& getName() const { return m_name; }
    void addDefineFile(ShaderFile* file) { m_defineFiles.push_back(file); }
    const std::vector<ShaderFile*>& getDefineFiles() const { return m_defineFiles; }

    std::vector<ShaderFile*> getAdditionalRequiredShaderFiles() override;
    int getIntValue() const override { return static_cast<int>(getValue()); }

private:
    std::string m_name;
    std::vector<ShaderFile*> m_defineFiles;
};

// A client-side vertex array bound to one attribute of the program.
class Attribute {
public:
    Attribute() = default;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setLocation(int location) { m_location = location; }
    int getLocation() const { return m_location; }
    bool isUploaded() const { return m_uploaded; }
    // The pointer must be sent again on the next upload.
    void invalidate() { m_uploaded = false; }

    // New array: normalisation off and the pointer marked for sending.
    void setValues(int size, unsigned int type, int stride, const void* pointer)
    {
        m_size = size;
        m_type = type;
        m_normalized = 0;
        m_stride = stride;
        m_pointer = pointer;
        m_uploaded = false;
    }
    void setSize(int size) { m_size = size; }
    void setType(unsigned int type) { m_type = type; }
    void setNormalized(unsigned char normalized) { m_normalized = normalized; }
    void setStride(int stride) { m_stride = stride; }
    void setPointer(const void* pointer) { m_pointer = pointer; }

    int getSize() const { return m_size; }
    unsigned int getType() const { return m_type; }
    unsigned char getNormalized() const { return m_normalized; }
    int getStride() const { return m_stride; }
    const void* getPointer() const { return m_pointer; }

    // Enables or disables the array; sends the pointer when it changed.
    void upload(ShaderProgram* program);

private:
    int m_location = -1;
    bool m_enabled = false;
    bool m_uploaded = false;
    int m_size = 4;
    unsigned int m_type = 0x1406;  // GL_FLOAT
    unsigned char m_normalized = 0;
    int m_stride = 0;
    const void* m_pointer = nullptr;
};

// (uniform number, location) of one active uniform of a program.
class UniformSimple {
public:
    UniformSimple(int id, int location) : m_id(id), m_location(location) {}
    int getId() const { return m_id; }
    int getLocation() const { return m_location; }

private:
    int m_id;
    int m_location;
};

// (attribute id, location) of one active attribute of a program.
class AttributeSimple {
public:
    AttributeSimple(int id, int location) : m_id(id), m_location(location) {}
    int getId() const { return m_id; }
    int getLocation() const { return m_location; }

private:
    int m_id;
    int m_location;
};

extern template class Uniform<bool>;
extern template class Uniform<int>;
extern template class Uniform<float>;
extern template class Uniform<Vector3<float>>;
extern template class Uniform<Vector4<float>>;
extern template class Uniform<Matrix3x3<float>>;
extern template class Uniform<Matrix4x4<float>>;
extern template class UniformState<bool>;
extern template class UniformState<int>;

}  // namespace OpenGLES2
}  // namespace OpenGLES
