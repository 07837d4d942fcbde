// The wavegate executable. Until levels exist it runs an empty scene headless and reports it.
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

int main() {
    wg::Scene scene;
    scene.name = "Empty";
    auto* root = scene.createObject("Root");
    (void)root;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) scene.frame(dt);
    std::printf("wavegate: ran scene \"%s\" headless for %d frames (%.2f s of game time), %zu object(s)\n",
                scene.name.c_str(), scene.time().frameCount, static_cast<double>(scene.time().time),
                scene.objects().size());
    return 0;
}
