/*
 * Replaces a file through a temporary sibling that is written, synced and then renamed over the
 * target. Failures come back as text built from errno, and an empty string means success. The
 * temporary's name carries the process id, which is what later lets the cleanup tell an abandoned
 * file from one still in use.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace wg {
namespace {

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// A single write may take only part of the data, so the loop goes on from the count already
// accepted; a call interrupted by a signal is simply repeated.
std::string writeAll(int fd, const std::string& content, const std::string& path) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return systemError("cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

void syncDirectory(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name has no parent path, and its directory entry lives in the working directory.
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename happened; durability of the directory entry is best effort
    ::fsync(fd);
    ::close(fd);
}

// True while a process with this id exists (one we may not signal still exists).
bool processRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

std::string AtomicFile::temporaryPathFor(const std::string& path) {
    return path + ".tmp-" + std::to_string(static_cast<long>(::getpid()));
}

void AtomicFile::removeStaleTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // For prefs.json, "prefs.json.tmp" leaves an empty rest and is always stale, while
        // "prefs.json.tmp-123" is stale only if process 123 is gone. Other endings, such as
        // "-12a", are kept.
        bool stale = rest.empty();
        if (rest.size() > 1 && rest[0] == '-' && rest.find_first_not_of("0123456789", 1) == std::string::npos)
            stale = !processRuns(std::strtol(rest.c_str() + 1, nullptr, 10));
        std::error_code ignored;
        if (stale) std::filesystem::remove(it->path(), ignored);
    }
}

std::string AtomicFile::write(const std::string& path, const std::string& content,
                              const std::function<bool()>& beforeRename) {
    const std::string tmp = temporaryPathFor(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create", tmp);
    std::string error = writeAll(fd, content, tmp);
    // The sync must come before the rename, or a crash could leave the new name pointing at data
    // that never reached the disk.
    if (error.empty() && ::fsync(fd) != 0) error = systemError("cannot sync", tmp);
    ::close(fd);
    if (!error.empty()) {
        std::remove(tmp.c_str());
        return error;
    }
    // This exit keeps the temporary on purpose, unlike the failure paths around it, which delete
    // theirs.
    if (beforeRename && !beforeRename()) return "stopped before renaming " + tmp;
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = systemError("cannot rename " + tmp + " to", path);
        std::remove(tmp.c_str());
        return error;
    }
    syncDirectory(path);
    return {};
}

}  // namespace wg
