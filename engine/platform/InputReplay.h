// InputReplay: reads a recording (see InputRecording.h) and, wrapped around a headless backend, feeds
// each frame the input events and the frame length that frame had when it was recorded. A file made
// by another game version or another format, cut short, or with a line it cannot read is refused
// with a message naming the line.
#pragma once

#include <istream>
#include <string>

#include "engine/platform/InputRecording.h"
#include "engine/platform/PlatformBackend.h"

namespace wg {

class InputReplay : public PlatformBackend {
public:
    // Parses `in`; on failure returns false and sets `error` ("<source>: line N: why").
    static bool parse(std::istream& in, const std::string& source, const std::string& gameVersion, InputRecording& out,
                      std::string& error);
    static bool load(const std::string& path, const std::string& gameVersion, InputRecording& out, std::string& error);

    InputReplay(PlatformBackend& inner, InputRecording recording);

    bool pollEvents(Scene& scene) override;
    float frameDelta() override { return recording_.deltaOf(frame_ - 1); }
    void render(Scene& scene) override { inner_.render(scene); }
    bool headless() const override { return inner_.headless(); }

    const InputRecording& recording() const { return recording_; }
    bool finished() const { return frame_ >= recording_.frames; }

private:
    PlatformBackend& inner_;
    InputRecording recording_;
    std::size_t next_ = 0;  // the next event to feed
    int frame_ = 0;         // frames polled so far
};

}  // namespace wg
