#pragma once

#include <string>

namespace testutil {

// A fresh directory under /tmp, removed with its contents when it goes away.
// Throws std::runtime_error when no directory can be made.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A file's bytes, whole ("" when it cannot be read), and a file written with
// exactly these bytes.
std::string FileBytes(const std::string& path);
void PutFile(const std::string& path, const std::string& bytes);

}  // namespace testutil
