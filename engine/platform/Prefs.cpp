/*
 * Keeps typed values in one process-wide store in memory and mirrors them to a JSON file. Loading
 * goes from the file's text through the parser to readValues, which fills the map without marking
 * it dirty. Setters and deletions mark it dirty when they change something, and save turns the
 * whole store back into text and hands it to AtomicFile. Opening a file or loading text clears the
 * store first, so unsaved changes have to be flushed before that. No lock guards the store, so
 * callers on several threads must take turns themselves.
 */
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/JsonLimits.h"

namespace fs = std::filesystem;

namespace wg {
namespace {

using Stored = std::variant<int, float, std::string>;

struct Store {
    // The transparent comparator lets a string_view be looked up without building a string, and
    // the map's key order makes each written section come out sorted.
    std::map<std::string, Stored, std::less<>> values;
    // Sections this version does not know (a newer game wrote them): kept and written back as found.
    nlohmann::json otherSections = nlohmann::json::object();
    // Empty means that no file is bound; save then reports success without writing.
    std::string path;
    // Set by the setters and deletions, cleared by a successful save or a reset. Loading leaves it
    // false, so a dropped entry stays in the file until some later change is written.
    bool dirty = false;
    std::string writeError;  // the last failure reported, so a failing disk is not logged every frame
};

// A function-local static is built at first use, so a static initialiser in another file also
// finds a ready store.
Store& store() {
    static Store s;
    return s;
}

// The indexes follow the order of the types in Stored, so reordering that variant means changing
// this line too.
const char* typeName(const Stored& v) { return v.index() == 0 ? "int" : v.index() == 1 ? "float" : "string"; }

// Never converts: a stored int 3 read as a float logs a warning and gives the fallback. The stored
// value is left alone until something writes the key.
template <class T>
T read(std::string_view key, T fallback, const char* wanted) {
    auto& s = store();
    auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    Log::warning("prefs: key \"" + std::string(key) + "\" holds " + typeName(it->second) + ", read as " + wanted +
                 "; using the default");
    return fallback;
}

// Returns early on an equal value, so setting the same thing every frame causes no file write.
// Variants holding different types compare unequal, so replacing int 1 with float 1 counts as a
// change.
void write(std::string_view key, Stored value) {
    auto& s = store();
    auto it = s.values.find(key);
    if (it == s.values.end())
        s.values.emplace(std::string(key), std::move(value));
    else if (it->second == value)
        return;
    else
        it->second = std::move(value);
    s.dirty = true;
}

// One entry of a known section as the value it stores, or why it cannot be kept.
std::string readEntry(const std::string& section, const nlohmann::json& v, Stored& out) {
    if (section == "ints") {
        // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
        // kind is range-checked in its own type before narrowing: 2147483647 is taken, 2147483648
        // is refused, and 1.0 is not an integer at all.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX))
            return out = static_cast<int>(v.get<std::uint64_t>()), "";
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= INT32_MIN &&
            v.get<std::int64_t>() <= INT32_MAX)
            return out = static_cast<int>(v.get<std::int64_t>()), "";
        return v.is_number_integer() ? "integer out of the int range" : "not an integer";
    }
    if (section == "floats") {
        if (!v.is_number()) return "not a number";
        const double d = v.get<double>();
        // Checked while still a double, because casting a value outside the float range is
        // undefined: 1e39 stops here. A whole number such as 3 passes and becomes 3.0.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return "number out of the float range";
        return out = static_cast<float>(d), "";
    }
    if (!v.is_string()) return "not a string";
    return out = v.get<std::string>(), "";
}

bool knownSection(const std::string& name) { return name == "ints" || name == "floats" || name == "strings"; }

// Takes what can be used from the file: a bad entry or a bad known section is dropped with a log
// line, everything else is kept.
void readValues(const nlohmann::json& doc, const std::string& path, Store& into) {
    for (const auto& [section, entries] : doc.items()) {
        // Not kept, since serialize writes its own version number.
        if (section == "version") continue;
        if (!knownSection(section)) {
            into.otherSections[section] = entries;
            continue;
        }
        if (!entries.is_object()) {
            Log::error("prefs: " + path + ": section \"" + section + "\" is " + entries.type_name() +
                       ", not an object; dropped");
            continue;
        }
        for (const auto& [key, v] : entries.items()) {
            Stored value;
            if (std::string why = readEntry(section, v, value); !why.empty()) {
                Log::error("prefs: " + path + ": \"" + JsonLimits::printable(key) + "\" in \"" + section + "\" is " +
                           why + " (" + JsonLimits::printable(JsonLimits::dump(v).substr(0, 40)) + "); dropped");
                continue;
            }
            // The three known sections share one map, so a key present in two of them keeps the
            // value visited last. Sections come in name order, so an entry in strings replaces one
            // in ints.
            into.values[key] = std::move(value);
        }
    }
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Copies set aside for `path`, oldest first (the names sort by time).
std::vector<fs::path> asideCopies(const std::string& path) {
    std::vector<fs::path> out;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".corrupt";
    std::error_code ec;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // An unreadable directory sets ec and ends the loop, which gives a short or empty list instead
    // of an exception.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// A file that does not parse at all is moved aside under a name no earlier copy has, and only the
// newest few copies are kept, so a bad file on every start neither loses the first nor fills the disk.
void setAside(const std::string& path, const std::string& why) {
    const std::string base = path + ".corrupt-" + timestamp();
    std::string aside = base;
    std::error_code ec;
    // Looks for a free name. A second copy within the same second gets -02, and the leading zero
    // keeps -02 ahead of -10 when the names are sorted.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + (n < 10 ? "-0" : "-") + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        Log::error("prefs: " + path + " is unreadable (" + why + ") and cannot be moved aside (" + ec.message() +
                   "); starting empty, the file is left as it is");
        return;
    }
    Log::error("prefs: " + path + " is unreadable (" + why + "); kept as " + aside + ", starting empty");
    auto copies = asideCopies(path);
    // The oldest go first: with 7 copies and 5 kept, indexes 0 and 1 are removed. Adding on the
    // left side avoids an unsigned underflow when there are fewer than 5.
    for (std::size_t i = 0; i + Prefs::kKeptCorruptCopies < copies.size(); ++i) fs::remove(copies[i], ec);
}

std::function<void()>& savedHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

// An environment variable that is set but empty counts as unset. An empty result makes open run
// the store in memory only.
std::string Prefs::defaultPath() {
#ifdef __EMSCRIPTEN__
    // The page mounts IndexedDB here before the game starts (web/wavegate-page.js).
    return "/prefs/prefs.json";
#endif
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/wavegate/prefs.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/wavegate/prefs.json";
    return {};
}

void Prefs::reset() {
    auto& s = store();
    s.values.clear();
    s.otherSections = nlohmann::json::object();
    s.path.clear();
    s.dirty = false;
    s.writeError.clear();
}

void Prefs::open(const std::string& path) {
    reset();
    auto& s = store();
    // Bound before anything can fail, so after a missing or damaged file the next save still
    // writes to this path.
    s.path = path;
    std::error_code ec;
    if (path.empty()) return;
    AtomicFile::removeStaleTemporaries(path);
    if (!fs::exists(path, ec)) return;
    if (fs::is_directory(path, ec)) {
        // Not ours to move: the store runs in memory and the first write reports that it cannot be saved.
        Log::error("prefs: " + path + " is a directory; preferences will not be saved there");
        return;
    }
    std::string text, error;
    // Read, parse and top-level type failures all end the same way: the file is set aside and the
    // store stays empty.
    if (!JsonLimits::readFile(path, text, error)) return setAside(path, error);
    nlohmann::json doc;
    if (!JsonLimits::parse(text, path, doc, error)) return setAside(path, error);
    if (!doc.is_object()) return setAside(path, std::string("the top level is ") + doc.type_name() + ", not an object");
    readValues(doc, path, s);
}

bool Prefs::loadText(std::string_view text, const std::string& source, std::string& error) {
    // Cleared before parsing, so a failed load leaves an empty store and not the earlier values.
    reset();
    nlohmann::json doc;
    if (!JsonLimits::parse(text, source, doc, error)) return false;
    if (!doc.is_object()) return error = source + ": the top level is " + doc.type_name() + ", not an object", false;
    readValues(doc, source, store());
    return true;
}

const std::string& Prefs::path() { return store().path; }

int Prefs::getInt(std::string_view key, int fallback) { return read<int>(key, fallback, "int"); }
float Prefs::getFloat(std::string_view key, float fallback) { return read<float>(key, fallback, "float"); }
std::string Prefs::getString(std::string_view key, const std::string& fallback) {
    return read<std::string>(key, fallback, "string");
}
void Prefs::setInt(std::string_view key, int value) { write(key, value); }
void Prefs::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // The file could only hold null for it, which no reader takes back; the stored value stays.
        Log::error("prefs: \"" + JsonLimits::printable(key) +
                   "\" was set to a value that is not a finite number; "
                   "kept its stored value");
        return;
    }
    write(key, value);
}
void Prefs::setString(std::string_view key, std::string value) { write(key, std::move(value)); }

bool Prefs::hasKey(std::string_view key) { return store().values.find(key) != store().values.end(); }

void Prefs::deleteKey(std::string_view key) {
    auto& s = store();
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

// Leaves otherSections in place, so unknown sections survive into the next save. An already empty
// store is not marked dirty.
void Prefs::deleteAll() {
    auto& s = store();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

std::vector<std::string> Prefs::keys() {
    std::vector<std::string> out;
    for (const auto& [k, v] : store().values) out.push_back(k);
    return out;
}

bool Prefs::dirty() { return store().dirty; }

std::string Prefs::serialize() {
    // The ordered type keeps insertion order, so version comes first and the known sections
    // follow, even when they are empty.
    nlohmann::ordered_json doc;
    doc["version"] = 1;
    doc["ints"] = nlohmann::ordered_json::object();
    doc["floats"] = nlohmann::ordered_json::object();
    doc["strings"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : store().values) {
        if (auto* i = std::get_if<int>(&v))
            doc["ints"][k] = *i;
        else if (auto* f = std::get_if<float>(&v))
            doc["floats"][k] = JsonLimits::finite(*f);
        else
            doc["strings"][k] = std::get<std::string>(v);
    }
    // No name here can overwrite a known section or the version, because readValues puts neither
    // into otherSections.
    for (const auto& [name, section] : store().otherSections.items()) doc[name] = section;
    return JsonLimits::dump(doc, 2) + "\n";
}

// Writes whether or not the store is dirty; flushIfDirty is the call that skips an unchanged one.
bool Prefs::save() {
    auto& s = store();
    if (s.path.empty()) return s.dirty = false, true;  // no file bound: an in-memory store
    std::error_code ec;
    const auto dir = fs::path(s.path).parent_path();
    // ec is not looked at, since a directory that is still absent makes the write below fail and
    // that failure is reported.
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (std::string error = AtomicFile::write(s.path, serialize()); !error.empty()) {
        // Said once per kind of failure: the store stays dirty and is retried every frame.
        if (error != s.writeError) Log::error("prefs: " + error + " (the values are kept in memory)");
        s.writeError = error;
        return false;
    }
    if (!s.writeError.empty()) Log::info("prefs: " + s.path + " is written again");
    s.writeError.clear();
    s.dirty = false;
    // Runs after dirty is cleared, so a value set inside the hook marks the store dirty again and
    // is written by a later flush.
    if (savedHook()) savedHook()();
    return true;
}

void Prefs::setSavedHook(std::function<void()> hook) { savedHook() = std::move(hook); }

bool Prefs::flushIfDirty() { return !store().dirty || save(); }

}  // namespace wg
