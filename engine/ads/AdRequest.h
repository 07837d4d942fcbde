// AdRequest: what a load asks the network for. The game only ever sends empty requests; targeting
// would go here.
#pragma once

namespace wg {

struct AdRequest {
    static AdRequest empty() { return {}; }
};

}  // namespace wg
