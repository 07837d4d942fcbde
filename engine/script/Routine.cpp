#include "engine/script/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace wg {

void Routine::promise_type::unhandled_exception() {
    // Game logic does not throw; if a routine does, it ends here and the frame goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("routine ended by exception: ") + e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
    wait = WaitKind::None;
}

}  // namespace wg
