// QuitRequest: how scene code (an exit button) asks the app to end the run without knowing the
// App; the app polls it after each frame. Reached as `scene.system<QuitRequest>()`.
#pragma once

#include "engine/scene/SceneSystem.h"

namespace wg {

class QuitRequest : public SceneSystem {
public:
    void request(int exitCode = 0) {
        if (!requested_) exitCode_ = exitCode;
        requested_ = true;
    }
    bool requested() const { return requested_; }
    int exitCode() const { return exitCode_; }

private:
    bool requested_ = false;
    int exitCode_ = 0;
};

}  // namespace wg
