/*
 * Runs a routine that wakes every `frequency` seconds, divides the frames passed by the real
 * seconds passed and stores the result as text in `fps`, which onGui draws. Measuring goes on
 * whether or not the overlay is shown, so a reading is ready when it is switched on.
 */
#include "game/presentation/FpsShow.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Gui.h"

namespace {

constexpr int kTargetFrameRate = 400;
constexpr float kLabelRightInset = 100;
constexpr float kLabelTop = 10;
constexpr float kLabelWidth = 150;
constexpr float kLabelHeight = 20;
// Far above any real frame rate: a quotient this big means a clock that barely moved.
constexpr float kLargestRate = 1e9f;

// Ties go to the even neighbour whatever the floating-point rounding mode is.
float roundHalfToEven(float value) {
    float whole = std::floor(value);
    const float fraction = value - whole;
    // 2.5 has an even floor and stays 2; 3.5 has an odd floor and becomes 4.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0)) whole += 1;
    return whole;
}

}  // namespace

std::string FpsShow::rateText(int frames, float seconds) {
    // Written as a negation so that a NaN duration is refused along with zero and negative ones.
    if (!(seconds > 0)) return {};
    const float rate = static_cast<float>(frames) / seconds;
    // The bound also keeps the cast to long long below in range.
    if (!std::isfinite(rate) || std::fabs(rate) > kLargestRate) return {};
    return "FPS: " + std::to_string(static_cast<long long>(roundHalfToEven(rate)));
}

void FpsShow::start() {
    scene().time().targetFrameRate = kTargetFrameRate;
    startRoutine(measure());
}

wg::Routine FpsShow::measure() {
    int notedFrame = time().frameCount;
    float notedAt = time().realtimeSinceStartup;
    for (;;) {
        co_await wg::seconds(frequency);
        std::string text = rateText(time().frameCount - notedFrame, time().realtimeSinceStartup - notedAt);
        // An empty text means no usable rate, so the previous reading stays.
        if (!text.empty()) fps = std::move(text);
        // The marks move on even after an unusable reading, so each interval is measured on its
        // own.
        notedFrame = time().frameCount;
        notedAt = time().realtimeSinceStartup;
    }
}

void FpsShow::onGui() {
    if (!wg::Gui::debugOverlay()) return;
    wg::Gui::label(static_cast<float>(wg::Screen::width()) - kLabelRightInset, kLabelTop, kLabelWidth, kLabelHeight,
                   fps);
}

WG_REGISTER(FpsShow) { type.field("frequency", &FpsShow::frequency).field("fps", &FpsShow::fps); }
