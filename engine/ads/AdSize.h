// AdSize: a banner's size in density-independent points (the banner canvas is laid out in them).
#pragma once

namespace wg {

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize banner() { return {320, 50}; }
};

}  // namespace wg
