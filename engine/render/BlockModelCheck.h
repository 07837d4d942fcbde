// BlockModelCheck: what --validate says of the BlockModels in content whose far model cannot stand
// in for the near one (a pivot the near model lacks, a distance without a model, a negative one).
// The game would log it once and draw the near model at every distance; a content author would
// rather hear of it before playing.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ContentError.h"

namespace wg {

class ContentLoader;
struct ObjectDesc;

class BlockModelCheck {
public:
    // Every template and scene the loader knows; files that do not load are reported by the loader.
    static std::vector<ContentError> problems(ContentLoader& content);

private:
    // One tree; `path` is the name of its root as errors show it.
    static void check(const ObjectDesc& node, const std::string& path, const std::string& file,
                      std::vector<ContentError>& out);
};

}  // namespace wg
