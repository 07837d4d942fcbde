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
    // Unique to this process ("<file>.tmp-<pid>"), so two instances on one file never write into
    // each other's temporary.
    static std::string temporaryPathFor(const std::string& path);
    // Removes temporaries of `path` that processes no longer running left behind (a crash between
    // writing and renaming), and the older single ".tmp" name.
    static void removeStaleTemporaries(const std::string& path);
};

}  // namespace wg
