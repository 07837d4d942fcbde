#include "game/level/SaveSystemUnits.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Reads one field if present; a wrong type is an error naming the field.
template <class T>
bool readField(const Json& object, const char* key, T& into, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    try {
        into = it->get<T>();
        return true;
    } catch (const Json::exception&) {
        error = std::string("field \"") + key + "\" has the wrong type (" + it->type_name() + ")";
        return false;
    }
}

}  // namespace

std::string SaveSystemUnits::toJson() const {
    Json j;
    j["ammoCount"] = ammoCount;
    j["res"] = res;
    j["typeOfWeaponUse"] = typeOfWeaponUse;
    j["typeOfQualityStaff"] = typeOfQualityStaff;
    j["notEmpty"] = notEmpty;
    j["armorPlayer"] = armorPlayer;
    j["selectedPet"] = selectedPet;
    j["buyedPet"] = buyedPet;
    return j.dump();
}

std::optional<SaveSystemUnits> SaveSystemUnits::fromJson(const std::string& text, std::string* error) {
    std::string why;
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded())
        why = "not valid JSON";
    else if (!j.is_object())
        why = std::string("expected a JSON object, found ") + j.type_name();
    SaveSystemUnits record;
    if (why.empty() && readField(j, "ammoCount", record.ammoCount, why) && readField(j, "res", record.res, why) &&
        readField(j, "typeOfWeaponUse", record.typeOfWeaponUse, why) &&
        readField(j, "typeOfQualityStaff", record.typeOfQualityStaff, why) &&
        readField(j, "notEmpty", record.notEmpty, why) && readField(j, "armorPlayer", record.armorPlayer, why) &&
        readField(j, "selectedPet", record.selectedPet, why) && readField(j, "buyedPet", record.buyedPet, why))
        return record;
    if (error) *error = why;
    return std::nullopt;
}
