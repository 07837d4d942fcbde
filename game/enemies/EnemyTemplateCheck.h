// EnemyTemplateCheck: the content fields an enemy's components have no sensible built-in value
// for (a speed, a reward, a health of 0). `wavegate --validate` warns about every template that
// carries such a component and leaves one of them out, so a forgotten field is not silently 0.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ContentError.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Template.h"

class EnemyTemplateCheck {
public:
    // One warning per missing field of `tpl` (its own components; a nested template's values count
    // as set). `file` is the template's path, written in front of each line.
    static std::vector<wg::ContentError> warnings(const wg::Template& tpl, const std::string& file);
    // The same over every template of the content folder.
    static std::vector<wg::ContentError> warnings(wg::ContentLoader& content);
};
