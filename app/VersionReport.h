// VersionReport: what `wavegate --version` prints — the game's version from the repository and the
// versions of the libraries it runs on, so that a bug report names the exact build.
#pragma once

#include <string>

class VersionReport {
public:
    // One "name version" line each. `glDescription` is the GL version and renderer of an open window;
    // empty when no window is open, which the GL line then says.
    static std::string text(const std::string& glDescription);

private:
    static std::string sdlVersion();
    static std::string bulletVersion();
};
