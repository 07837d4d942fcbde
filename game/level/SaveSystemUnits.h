// SaveSystemUnits: one hero's inventory record (ammunition, resources, slots, armor, pets) and its
// compact JSON text, the form kept under the hero's inventory key in the preference store.
#pragma once

#include <optional>
#include <string>
#include <vector>

class SaveSystemUnits {
public:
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
    // the new record's value. Text that is not such an object gives nothing, with the reason in
    // `error` (the caller names the key it came from).
    static std::optional<SaveSystemUnits> fromJson(const std::string& text, std::string* error = nullptr);
};
