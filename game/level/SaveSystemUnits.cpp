/*
 * Writes an inventory record as compact JSON and reads it back with every value checked. fromJson
 * starts from a default record and lets RecordReader overwrite it key by key, so a bad value costs
 * only its own entry or field. Text that does not parse, or is not an object, gives no record at
 * all. A new field needs the same key in toJson and fromJson, and a range for the reader.
 */
#include "game/level/SaveSystemUnits.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/JsonLimits.h"

namespace {

using Json = nlohmann::json;

// The cut to 40 bytes comes first, so a character it splits still goes through printable before it
// reaches the log.
std::string shown(const Json& v) { return wg::JsonLimits::printable(wg::JsonLimits::dump(v).substr(0, 40)); }

// Reads the record field by field. The text comes from a file anyone can edit, so every entry is
// checked against what the game can use; one that does not fit is replaced by the new record's
// value with a log line naming it, and the rest of the record is kept.
class RecordReader {
public:
    // Both arguments are held by reference, so the JSON value and the source string must outlive
    // the reader.
    RecordReader(const Json& j, const std::string& source) : j_(j), source_(source) {}

    void ints(const char* key, std::vector<int>& into, int lo, int hi) {
        const Json* a = array(key);
        if (!a) return;
        // Filled with 0 first, so a refused entry needs no write of its own: with the range 0..6,
        // [2, 9, "x"] becomes 2, 0, 0 with two log lines.
        into.assign(a->size(), 0);
        for (std::size_t i = 0; i < a->size(); ++i) {
            const Json& v = (*a)[i];
            // The type test has to come first, because inRange reads the value as an integer and
            // get throws on a string or an array.
            if (v.is_number_integer() && inRange(v, lo, hi))
                into[i] = v.get<int>();
            else
                replaced(key, i, v, std::to_string(lo) + ".." + std::to_string(hi), "0");
        }
    }

    void bools(const char* key, std::vector<bool>& into) {
        const Json* a = array(key);
        if (!a) return;
        into.assign(a->size(), false);
        for (std::size_t i = 0; i < a->size(); ++i) {
            if ((*a)[i].is_boolean())
                into[i] = (*a)[i].get<bool>();
            else
                replaced(key, i, (*a)[i], "true or false", "false");
        }
    }

    // A refused value leaves `into` untouched, so the default already there stays and is what the
    // log line reports.
    void integer(const char* key, int& into, int lo, int hi) {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        if (it->is_number_integer() && inRange(*it, lo, hi))
            into = it->get<int>();
        else
            replaced(key, *it, std::to_string(lo) + ".." + std::to_string(hi), std::to_string(into));
    }

    void number(const char* key, float& into, float lo, float hi) {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        // A value that is not a number becomes NaN and fails the same test as one out of range.
        // The comparison is made in double, so 1e39, too large for a float, is refused before the
        // cast.
        const double d = it->is_number() ? it->get<double>() : NAN;
        if (std::isfinite(d) && d >= lo && d <= hi)
            into = static_cast<float>(d);
        else
            replaced(key, *it, "a number 0 or more", wg::JsonLimits::dump(Json(into)));
    }

private:
    // Compares in 64 bits before anything is narrowed: 4294967297 cut to a 32-bit int would be 1
    // and pass as a valid item kind. The value must already be known to be an integer.
    static bool inRange(const Json& v, int lo, int hi) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            // A lo of 0 or less is settled without the cast, which would turn a negative bound
            // into a huge unsigned one and refuse everything.
            return u <= static_cast<std::uint64_t>(hi) && (lo <= 0 || u >= static_cast<std::uint64_t>(lo));
        }
        const auto i = v.get<std::int64_t>();
        return i >= lo && i <= hi;
    }

    // Null means the caller returns before touching its vector, so the defaults stay. A missing
    // key does this silently; a wrong type or too many entries is logged.
    const Json* array(const char* key) {
        auto it = j_.find(key);
        if (it == j_.end()) return nullptr;
        if (it->is_array() && it->size() <= SaveSystemUnits::kMaxEntries) return &*it;
        wg::Log::warning(source_ + ": field \"" + key + "\" is " +
                         (it->is_array() ? "an array of " + std::to_string(it->size()) + " entries (at most " +
                                               std::to_string(SaveSystemUnits::kMaxEntries) + ")"
                                         : std::string(it->type_name()) + ", not an array") +
                         "; using the new record's");
        return nullptr;
    }

    void replaced(const char* key, std::size_t index, const Json& v, const std::string& wanted, const char* with) {
        wg::Log::warning(source_ + ": " + key + "[" + std::to_string(index) + "] is " + shown(v) + ", not " + wanted +
                         "; using " + with);
    }
    void replaced(const char* key, const Json& v, const std::string& wanted, const std::string& with) {
        wg::Log::warning(source_ + ": " + key + " is " + shown(v) + ", not " + wanted + "; using " + with);
    }

    const Json& j_;
    const std::string& source_;
};

}  // namespace

std::string SaveSystemUnits::toJson() const {
    // ordered_json keeps the keys in the order they are added, where plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json j;
    j["ammoCount"] = ammoCount;
    j["res"] = res;
    j["typeOfWeaponUse"] = typeOfWeaponUse;
    j["typeOfQualityStaff"] = typeOfQualityStaff;
    j["notEmpty"] = notEmpty;
    j["armorPlayer"] = wg::JsonLimits::finite(armorPlayer);  // never null, which no reader takes back
    j["selectedPet"] = selectedPet;
    j["buyedPet"] = buyedPet;
    return wg::JsonLimits::dump(j);
}

std::optional<SaveSystemUnits> SaveSystemUnits::fromJson(const std::string& text, std::string* error,
                                                         const std::string& source) {
    Json j;
    std::string why;
    if (!wg::JsonLimits::parse(text, source, j, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = std::string("expected a JSON object, found ") + j.type_name();
        return std::nullopt;
    }
    SaveSystemUnits record;
    RecordReader read(j, source);
    read.ints("ammoCount", record.ammoCount, 0, INT_MAX);
    read.ints("res", record.res, 0, INT_MAX);
    read.ints("typeOfWeaponUse", record.typeOfWeaponUse, 0, kTopItemKind);
    read.ints("typeOfQualityStaff", record.typeOfQualityStaff, 0, kTopQuality);
    read.bools("notEmpty", record.notEmpty);
    read.number("armorPlayer", record.armorPlayer, 0, FLT_MAX);
    read.integer("selectedPet", record.selectedPet, 0, kTopPet);
    read.bools("buyedPet", record.buyedPet);
    return record;
}
