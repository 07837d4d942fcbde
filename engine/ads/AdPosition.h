// AdPosition: where on the screen a banner sits.
#pragma once

namespace wg {

enum class AdPosition { Top = 0, Bottom = 1 };

}  // namespace wg
