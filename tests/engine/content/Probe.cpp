/*
 * Registers the Probe component's fields and its Bump method under the text names that content
 * files use, then tells ContentLoader which of those fields hold method names.
 */
#include "tests/engine/content/ContentFixture.h"

namespace wg::test {

WG_REGISTER(Probe) {
    type.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("v4", &Probe::v4)
        .field("tint", &Probe::tint)
        .field("turn", &Probe::turn)
        .field("mood", &Probe::mood)
        .field("counts", &Probe::counts)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("targets", &Probe::targets)
        .field("spawn", &Probe::spawn)
        .field("icon", &Probe::icon)
        .field("action", &Probe::action)
        .field("selfAction", &Probe::selfAction)
        .method("Bump", &Probe::Bump);
}

// The constant's initializer makes these calls, so no test has to. "action" is paired with "peer",
// whose component must have the named method; "selfAction" is declared without a partner field.
[[maybe_unused]] static const bool kMethodFields = [] {
    ContentLoader::declareMethodField("Probe", "action", "peer");
    ContentLoader::declareMethodField("Probe", "selfAction");
    return true;
}();

}  // namespace wg::test
