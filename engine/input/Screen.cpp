#include "engine/input/Screen.h"

namespace wg {

void Screen::setSize(int width, int height) {
    // A minimised window reports zero; keep a usable size so projections never divide by zero.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

}  // namespace wg
