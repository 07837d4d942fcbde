/*
 * Walks template trees and reports required fields that content never sets. For each node carrying
 * a listed component, the names set on it and on its nested template are gathered and compared
 * with the table. The folder-wide overload loads the templates one by one and joins the results of
 * the single-template one.
 */
#include "game/enemies/EnemyTemplateCheck.h"

#include <algorithm>
#include <set>

namespace {

// One component type and the names of its fields to look for; both must match the registered names
// exactly, as they are compared as text.
struct Required {
    const char* type;
    std::vector<const char*> fields;
};

// Fields whose 0 would make an enemy stand still, pay nothing or die at once.
const std::vector<Required>& requiredFields() {
    static const std::vector<Required> kRequired = {
        {"ZombieMotor",
         {"distanceToHit", "distanceAttack", "speed", "damage", "expReward", "damageToPortal", "coinsReward"}},
        {"EnemyHp", {"hpEnemy"}},
        {"BulletMotorEnemy", {"speed", "lifeTimer", "damage"}},
    };
    return kRequired;
}

// Follows the chain of nested templates through their roots, adding to one set. If the node sets
// only speed and its nested root sets damage, both count. Only names are kept, so a field
// explicitly written as 0 is not reported.
void collectSetFields(const wg::ObjectDesc& node, const std::string& type, std::set<std::string>& set) {
    if (node.nested) collectSetFields(node.nested->root, type, set);
    for (const wg::ComponentDesc& c : node.components)
        if (c.type && c.type->name == type)
            for (const auto& [field, value] : c.fields)
                if (field) set.insert(field->name);
}

bool hasOwnComponent(const wg::ObjectDesc& node, const std::string& type) {
    return std::any_of(node.components.begin(), node.components.end(),
                       [&](const wg::ComponentDesc& c) { return c.type && c.type->name == type; });
}

// The path grows with each level, so a child Hand under a root Zombie is reported as Zombie/Hand.
// Nested templates are not descended into here, which avoids repeating their warnings for every
// user.
void checkNode(const wg::ObjectDesc& node, const std::string& path, const std::string& file,
               std::vector<wg::ContentError>& out) {
    for (const Required& r : requiredFields()) {
        // A component that only comes from a nested template is checked with that template.
        if (!hasOwnComponent(node, r.type)) continue;
        std::set<std::string> set;
        collectSetFields(node, r.type, set);
        for (const char* f : r.fields)
            if (!set.count(f))
                out.push_back({file, path, std::string(r.type) + "." + f, "warning: not set, so it is 0"});
    }
    for (const wg::ObjectDesc& child : node.children) checkNode(child, path + "/" + child.name, file, out);
}

}  // namespace

std::vector<wg::ContentError> EnemyTemplateCheck::warnings(const wg::Template& tpl, const std::string& file) {
    std::vector<wg::ContentError> out;
    checkNode(tpl.root, tpl.root.name, file, out);
    return out;
}

std::vector<wg::ContentError> EnemyTemplateCheck::warnings(wg::ContentLoader& content) {
    std::vector<wg::ContentError> out;
    std::vector<wg::ContentError> loadErrors;  // reported by the validator itself
    for (const std::string& name : content.templateNames()) {
        const auto tpl = content.loadTemplate(name, loadErrors);
        // A template that does not load has no tree to check and is skipped; the others are still
        // checked.
        if (!tpl) continue;
        const auto found = warnings(*tpl, content.templatePath(name));
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}
