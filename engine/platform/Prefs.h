// Prefs: the player's small persistent settings — int, float and string values by key. One store
// per process (game code calls it statically). A missing key reads the caller's default; reading a
// key as another type than it was written also gives the default, and says so in the log.
//
// Changes are written at the end of the frame that made them (App) and on exit, atomically. Loading
// keeps what it can: an entry of the wrong type or out of range is dropped with a log line, sections
// a newer version added are kept and written back. Only a file that does not parse at all is renamed
// aside, to "<file>.corrupt-<date>-<time>" (never over an earlier copy; the newest few are kept), and
// the game starts empty. A float that is not finite is refused (the old value stays). A failing
// write is logged once, then again only when it fails differently or works again.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wg {

class Prefs {
public:
    static constexpr std::size_t kKeptCorruptCopies = 5;

    // Where the store lives unless --prefs says otherwise: $XDG_DATA_HOME/wavegate/prefs.json, or
    // ~/.local/share/wavegate/prefs.json. Empty if neither variable is set. In a browser page:
    // /prefs/prefs.json, kept in IndexedDB.
    static std::string defaultPath();

    // Binds the store to `path` and loads it (a missing file is an empty store).
    static void open(const std::string& path);
    // Replaces the store with the values of a prefs file's text, in memory only (no file is bound),
    // with the same checks as open(): bad entries are dropped with a log line. False, with the
    // reason, when the text does not parse as an object.
    static bool loadText(std::string_view text, const std::string& source, std::string& error);
    // Forgets every value and the file binding (tests); nothing is written.
    static void reset();
    static const std::string& path();

    static int getInt(std::string_view key, int fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static std::string getString(std::string_view key, const std::string& fallback = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static std::vector<std::string> keys();

    static bool dirty();
    // Writes the store if a value changed since the last write. Returns false if writing failed
    // (logged; the values stay in memory and dirty, so the next flush tries again).
    static bool flushIfDirty();
    static bool save();
    // Called after every successful write of the file (the web build syncs its saves from it).
    static void setSavedHook(std::function<void()> hook);

    // The file's text for the current values (what save() writes).
    static std::string serialize();
};

}  // namespace wg
