// Objects that write themselves into a save-file slot and read themselves
// back from it.
#pragma once

class CStream;

class ISerialable {
public:
    virtual ~ISerialable() {}
    // Writes the object's record at the stream's position.
    virtual void Save(CStream& stream, bool flag) = 0;
    // Reads the record; olderLayout tells the reader that the record has
    // the layout of the previous save-file version.
    virtual void Load(CStream& stream, bool flag, bool olderLayout) = 0;
};
