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
        .method("Bump", &Probe::Bump);
}

}  // namespace wg::test
