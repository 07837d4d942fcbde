#include "engine/platform/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/JsonLimits.h"

namespace wg {
namespace {

using Stored = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Stored, std::less<>> values;
    std::string path;
    bool dirty = false;
};

Store& store() {
    static Store s;
    return s;
}

const char* typeName(const Stored& v) {
    return v.index() == 0 ? "int" : v.index() == 1 ? "float" : "string";
}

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

void write(std::string_view key, Stored value) {
    auto& s = store();
    auto it = s.values.find(key);
    if (it == s.values.end()) s.values.emplace(std::string(key), std::move(value));
    else if (it->second == value) return;
    else it->second = std::move(value);
    s.dirty = true;
}

// Fills `out` from the file's JSON; returns why it is unusable, or an empty string.
std::string readValues(const nlohmann::json& doc, std::map<std::string, Stored, std::less<>>& out) {
    if (!doc.is_object()) return "the top level is not an object";
    for (const auto& [section, entries] : doc.items()) {
        if (section == "version") continue;
        if (!entries.is_object()) return "\"" + section + "\" is not an object";
        for (const auto& [key, v] : entries.items()) {
            if (section == "ints" && v.is_number_integer()) out[key] = v.get<int>();
            else if (section == "floats" && v.is_number()) out[key] = v.get<float>();
            else if (section == "strings" && v.is_string()) out[key] = v.get<std::string>();
            else return "bad value for \"" + key + "\" in \"" + section + "\"";
        }
    }
    return {};
}

void setAside(const std::string& path, const std::string& why) {
    const std::string aside = path + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    Log::error("prefs: " + path + " is unreadable (" + why + "); kept as " + aside + ", starting empty");
}

}  // namespace

std::string Prefs::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/wavegate/prefs.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/wavegate/prefs.json";
    return {};
}

void Prefs::reset() {
    auto& s = store();
    s.values.clear();
    s.path.clear();
    s.dirty = false;
}

void Prefs::open(const std::string& path) {
    reset();
    auto& s = store();
    s.path = path;
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    std::string text, error;
    if (!JsonLimits::readFile(path, text, error)) return setAside(path, error);
    nlohmann::json doc;
    if (!JsonLimits::parse(text, path, doc, error)) return setAside(path, error);
    std::map<std::string, Stored, std::less<>> values;
    if (std::string why = readValues(doc, values); !why.empty()) return setAside(path, why);
    s.values = std::move(values);
}

const std::string& Prefs::path() { return store().path; }

int Prefs::getInt(std::string_view key, int fallback) { return read<int>(key, fallback, "int"); }
float Prefs::getFloat(std::string_view key, float fallback) { return read<float>(key, fallback, "float"); }
std::string Prefs::getString(std::string_view key, const std::string& fallback) {
    return read<std::string>(key, fallback, "string");
}
void Prefs::setInt(std::string_view key, int value) { write(key, value); }
void Prefs::setFloat(std::string_view key, float value) { write(key, value); }
void Prefs::setString(std::string_view key, std::string value) { write(key, std::move(value)); }

bool Prefs::hasKey(std::string_view key) { return store().values.find(key) != store().values.end(); }

void Prefs::deleteKey(std::string_view key) {
    auto& s = store();
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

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
    nlohmann::ordered_json doc;
    doc["version"] = 1;
    doc["ints"] = nlohmann::ordered_json::object();
    doc["floats"] = nlohmann::ordered_json::object();
    doc["strings"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : store().values) {
        if (auto* i = std::get_if<int>(&v)) doc["ints"][k] = *i;
        else if (auto* f = std::get_if<float>(&v)) doc["floats"][k] = *f;
        else doc["strings"][k] = std::get<std::string>(v);
    }
    return doc.dump(2) + "\n";
}

bool Prefs::save() {
    auto& s = store();
    if (s.path.empty()) return s.dirty = false, true;  // no file bound: an in-memory store
    std::error_code ec;
    const auto dir = std::filesystem::path(s.path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (std::string error = AtomicFile::write(s.path, serialize()); !error.empty()) {
        Log::error("prefs: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

bool Prefs::flushIfDirty() { return !store().dirty || save(); }

}  // namespace wg
