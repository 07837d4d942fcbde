// AtomicFile: replaces a file so that a crash at any moment leaves either the old content or the
// new, never a mix: write a temporary file in the same directory, fsync it, rename it over the
// target, fsync the directory so the rename itself is durable.
#pragma once

#include <functional>
#include <string>

namespace wg {

class AtomicFile {
public:
    // Returns an empty string on success, else what failed (with the path and the system's reason).
    // `beforeRename` runs once the temporary file is durable; returning false stops there, as a crash
    // at that point would (tests use it; the temporary file is left behind like a crash leaves it).
    static std::string write(const std::string& path, const std::string& content,
                             const std::function<bool()>& beforeRename = {});
    static std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }
};

}  // namespace wg
