// InputRecording: what it takes to play a run again — the game version that made it, the random seed, the
// fixed frame step, the launcher's own settings (start scene, hero, the preference store...), every
// input event with the frame that first saw it, and how many frames the run lasted. A window run's
// frames are not all one length: the ones that differ from the step are kept too.
//
// On disk it is a small text file, one record a line (InputRecorder writes it, InputReplay reads it):
//   wavegate-replay 1 <game version>
//   seed 1
//   step 0.0166666675
//   set scene Level1              (any number of launcher settings, each to the end of its line)
//   dt 12 0.0171                  (frame 12 lasted 0.0171 s)
//   e 12 key space 1              (key NAME DOWN, axis NAME VALUE, mouse X Y HELD, button ID X Y DOWN,
//   e 12 mouse 410 233 1           fdown / fmove / fup ID X Y)
//   frames 3600
//   end 57                        (the number of events: a file cut short lacks it)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace wg {

struct InputRecording {
    static constexpr int kFormat = 1;
    static constexpr const char* kMagic = "wavegate-replay";

    struct Timed {
        int frame = 0;  // the frame whose input it is (0 = the first)
        InputEvent event;
    };

    std::string gameVersion;
    std::uint64_t seed = 1;
    float frameStep = 1.0f / 60.0f;
    std::map<std::string, std::string> settings;
    std::map<int, float> frameDeltas;  // only frames whose length was not frameStep
    std::vector<Timed> events;
    int frames = 0;

    float deltaOf(int frame) const {
        const auto it = frameDeltas.find(frame);
        return it == frameDeltas.end() ? frameStep : it->second;
    }
    std::string setting(const std::string& name, const std::string& fallback = "") const {
        const auto it = settings.find(name);
        return it == settings.end() ? fallback : it->second;
    }
};

}  // namespace wg
