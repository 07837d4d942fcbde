// SaveSystemUnits: one hero's inventory record (ammunition, resources, slots, armor, pets) and its
// compact JSON text, the form kept under the hero's inventory key in the preference store.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class SaveSystemUnits {
public:
    // What a loaded record may hold: item kinds 0 (empty) to 6, qualities 0..4, pets 0 (none) to 5,
    // counts and armour 0 or more; arrays up to kMaxEntries long.
    static constexpr int kTopItemKind = 6;
    static constexpr int kTopQuality = 4;
    static constexpr int kTopPet = 5;
    static constexpr std::size_t kMaxEntries = 64;

    std::vector<int> ammoCount = std::vector<int>(6, 0);
    std::vector<int> res = std::vector<int>(3, 0);
    std::vector<int> typeOfWeaponUse = std::vector<int>(5, 0);
    std::vector<int> typeOfQualityStaff = std::vector<int>(5, 0);
    std::vector<bool> notEmpty = std::vector<bool>(5, false);
    float armorPlayer = 0;
    int selectedPet = 0;
    std::vector<bool> buyedPet = std::vector<bool>(5, false);

    // Compact JSON, keys in field order.
    std::string toJson() const;

    // Parses text written by toJson. Arrays take the lengths found in the text; a missing key keeps
    // the new record's value. Every entry is range-checked: one of the wrong type or out of range
    // (a kind past 6, a negative count, a pet past 5, armour that is not a number 0 or more) is
    // replaced by the new record's value, with a log line starting with `source`; the rest is kept.
    // Text that does not parse as a JSON object gives nothing, with the reason in `error`.
    static std::optional<SaveSystemUnits> fromJson(const std::string& text, std::string* error = nullptr,
                                                   const std::string& source = "save record");
};
