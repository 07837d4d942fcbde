// The four ways text from outside reaches the game, each as one function taking raw bytes: the
// libFuzzer targets call them, and the corpus replay test calls them on every stored input. Each
// aborts (a finding) when the entry point breaks a promise even without crashing, such as writing
// text that it cannot read back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wg::fuzz {

// One automation-console line, answered by every engine command on a small level.
int consoleLine(const std::uint8_t* data, std::size_t size);
// A prefs file as found on disk at start.
int prefsFile(const std::uint8_t* data, std::size_t size);
// A hero's inventory record as stored under the hero's key.
int saveRecord(const std::uint8_t* data, std::size_t size);
// A scene file, read with the shipped templates and built into a scene.
int sceneFile(const std::uint8_t* data, std::size_t size);

}  // namespace wg::fuzz
