// The file system over the C library's stdio: it adds nothing but the filling
// of the input/output table.
#pragma once

#include "engine/murv/src/FileSystemInterface.h"

namespace murv {

class FileSystemStdio : public FileSystemInterface {
public:
    FileSystemStdio();
};

}  // namespace murv
