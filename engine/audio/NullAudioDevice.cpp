/*
 * Discards submitted audio, but counts its frames and keeps the loudest absolute sample across all
 * channels.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace wg {

void NullAudioDevice::submit(const float* samples, int frames) {
    if (frames <= 0) return;
    submitted_ += frames;
    for (int i = 0; i < frames * channels_; ++i) peak_ = std::max(peak_, std::fabs(samples[i]));
}

}  // namespace wg
