// One offscreen GL window shared by the rendering tests (opening one costs tens of milliseconds).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace wg {

struct Rgb {
    int r, g, b;
};

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    static void SetUpTestSuite() {
        SdlBackend::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        backend_ = new SdlBackend(o);
        std::string error;
        ok_ = backend_->open(error);
        if (!ok_) openError_ = error;
    }
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(ok_) << openError_;
        Screen::setSize(kWidth, kHeight);
    }

    // Renders the scene and returns the frame, top row first.
    std::vector<std::uint8_t> draw(Scene& scene) {
        backend_->renderer().render(scene, kWidth, kHeight);
        return Screenshot::readPixels(kWidth, kHeight);
    }
    static Rgb at(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    Renderer& renderer() { return backend_->renderer(); }
    // The main camera, 5 m behind the origin looking along +Z.
    static Camera* cameraBehindOrigin(Scene& scene) {
        GameObject* cam = scene.createObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -5});
        return cam->addComponent<Camera>();
    }

    static inline SdlBackend* backend_ = nullptr;
    static inline bool ok_ = false;
    static inline std::string openError_;
};

}  // namespace wg
