// InputRecorder: wraps the backend of a run and keeps every input event and frame length it sees,
// from the window, the console or the bot alike, so that InputReplay can play the run again. An
// event is filed under the frame that publishes it: one made during frame N's events, or after frame
// N-1 ran, is input of frame N. Only one recorder listens at a time.
#pragma once

#include <string>

#include "engine/platform/InputRecording.h"
#include "engine/platform/PlatformBackend.h"

namespace wg {

class InputRecorder : public PlatformBackend {
public:
    InputRecorder(PlatformBackend& inner, InputRecording header);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool pollEvents(Scene& scene) override;
    float frameDelta() override;
    void render(Scene& scene) override { inner_.render(scene); }
    bool headless() const override { return inner_.headless(); }
    void setStepping(bool on) override { inner_.setStepping(on); }

    const InputRecording& recording() const { return recording_; }
    // The file's text for what was recorded so far.
    std::string text() const;
    // Writes the file (atomically); an empty string on success, else why not.
    std::string save(const std::string& path) const;

    static std::string format(const InputRecording& recording);

private:
    PlatformBackend& inner_;
    InputRecording recording_;
    int frame_ = 0;  // the frame the next event belongs to
};

}  // namespace wg
