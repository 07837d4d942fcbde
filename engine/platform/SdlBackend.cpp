/*
 * Runs the game in an SDL window with a GL context: it feeds platform events to the input and UI
 * systems, measures frame time, and draws and presents the scene. open starts video, then the
 * window, context and renderer, and has to succeed before a frame is drawn. pollEvents, frameDelta
 * and render share the last delta and the timing state. Screen is refreshed from the drawable size
 * on each render, so finger positions and drawing work in the same pixels.
 */
#include "engine/platform/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/input/AppFocus.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/VideoSettings.h"
#include "engine/render/GlApi.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"

namespace wg {

namespace {

// Gives lower-case names such as "a" or "left shift". A key SDL has no name for gives an empty
// string.
std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

SdlBackend::SdlBackend(Options options) : options_(std::move(options)) {}

SdlBackend::~SdlBackend() {
    renderer_.reset();  // GL objects go while the context is still current
    // Controllers are closed while their subsystem still runs. The two flags keep the destructor
    // from quitting a subsystem that open never got started.
    pads_.clear();
    if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sdlUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::open(std::string& error) {
    openedAt_ = std::chrono::steady_clock::now();
    // Hints are set before the video subsystem starts, because that is when SDL chooses its
    // driver.
    if (options_.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Fingers are reported as fingers; synthetic mouse events would press every widget twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // From here on the destructor undoes the start, so the later failure returns need no clean-up
    // of their own.
    sdlUp_ = true;
    // Controllers are optional: without the subsystem the game simply has none.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) padsUp_ = true;
    else Log::info(std::string("no game controller support: ") + SDL_GetError());
    GlContext::prepare();
    // Keeps a zero, negative or huge requested size away from window creation: 0 becomes 64.
    int w = std::clamp(options_.width, 64, 16384), h = std::clamp(options_.height, 64, 16384);
#ifdef __EMSCRIPTEN__
    // The canvas fills the page: the window is as large as the page shows it (SDL follows resizes).
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        w = static_cast<int>(cssWidth);
        h = static_cast<int>(cssHeight);
    }
#endif
    if (!window_.create(options_.title, w, h, options_.fullscreen, error)) return false;
    if (!context_.create(window_, options_.vsync && !options_.offscreen, error)) return false;
    // Made last, because its GL objects need the context created above.
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->init(error)) return false;
    updateScreenSize();
    lastFrame_ = std::chrono::steady_clock::now();
    return true;
}

void SdlBackend::updateScreenSize() {
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    Screen::setSize(w, h);
}

// SDL reports the mouse in window units while Screen counts drawable pixels: at a scale of 2,
// (100, 50) becomes (200, 100).
Vec2 SdlBackend::toPixels(float windowX, float windowY) const {
    const float s = window_.pixelScale();
    return Vec2(windowX * s, windowY * s);
}

// Maps SDL's finger id to a small id that holds until the finger lifts. Without allocate an
// unknown finger gives -1, so a move or lift whose press was not seen is ignored.
int SdlBackend::fingerSlot(long long sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest free id, so a phone's first finger is 0 like the desktop mouse.
    int id = 0;
    // With ids 0 and 2 held, the first pass finds 0 taken and moves on; the second finds 1 free
    // and breaks before the increment, so the new finger gets 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, slot] : fingers_) taken = taken || slot == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

void SdlBackend::handleEvent(Scene& scene, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated down events; only the real press and release change the
            // input state.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            Input::setKey(keyName(e.key.keysym.sym), down);
            if (down && e.key.keysym.sym == SDLK_F3) {
                renderer_->toggleOverlay();
                Gui::setDebugOverlay(renderer_->overlayVisible);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes out of touches are dropped, since the finger cases below
            // already handle those touches.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::setMousePosition(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            // The UI hears of moves only during a left-button drag; a plain hover just updates the
            // position.
            if (e.motion.state & SDL_BUTTON_LMASK) EventSystem::pointerMove(scene, 0, Input::mousePosition());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Left is 0, right is 1 and everything else is 2, so a side button counts as the
            // middle one.
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::setMousePosition(p);
            Input::setMouseButton(button, down);
            if (button == 0) {
                if (down) EventSystem::pointerDown(scene, 0, p);
                else EventSystem::pointerUp(scene, 0, p);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions arrive as fractions of the window, so 0.5 on a 1280 pixel wide
            // screen is 640. They need no pixel scale.
            const Vec2 p(e.tfinger.x * static_cast<float>(Screen::width()), e.tfinger.y * static_cast<float>(Screen::height()));
            const int id = fingerSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                Input::fingerDown(id, p);
                EventSystem::pointerDown(scene, id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Input::fingerMove(id, p);
                EventSystem::pointerMove(scene, id, p);
            } else {
                Input::fingerUp(id, p);
                EventSystem::pointerUp(scene, id, p);
                // Released after both systems have seen the lift under this id; the next finger
                // down may then take it again.
                fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) AppFocus::setFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) AppFocus::setFocused(true);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            handlePadPlug(e);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL gives null for a button it has no name for, and such an event is skipped.
            if (const char* name =
                    SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                Gamepad::setButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Dividing by the largest 16-bit value makes full positive deflection 1; 16384 gives
            // about 0.5.
            if (const char* name =
                    SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
                Gamepad::setAxis(name, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            AppFocus::setFocused(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            AppFocus::setFocused(true);
            break;
        default:
            break;
    }
}

void SdlBackend::handlePadPlug(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, `which` is a device index that can shift as pads come and go. The
        // map is therefore keyed by the instance id, which is what a removal event carries.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) return;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // The handle closes its controller when the entry is erased, replaced or cleared.
        pads_.insert_or_assign(id, PadHandle(pad, &SDL_GameControllerClose));
        Log::info(std::string("game controller connected: ") +
                  (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    } else {
        pads_.erase(e.cdevice.which);  // for removal, `which` is the instance id
        Log::info("game controller disconnected");
    }
    // Stays true as long as at least one pad is left, so unplugging one of two does not report a
    // disconnect.
    Gamepad::setConnected(!pads_.empty());
}

bool SdlBackend::pollEvents(Scene& scene) {
    bool keepRunning = true;
    SDL_Event e;
    // The queue is drained even after a quit event, so the input state is complete for this frame.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keepRunning = false;
        else handleEvent(scene, e);
    }
    // Comes after the whole queue has been applied, and uses the delta that frameDelta last
    // returned.
    Input::beginFrame(lastDelta_);
    return keepRunning;
}

float SdlBackend::frameDelta() {
    // A fixed step wins over stepping, and stepping over the clock. Neither of these returns
    // touches lastFrame_, which is why setStepping has to reset it.
    if (options_.fixedStep > 0) return lastDelta_ = options_.fixedStep;
    if (stepping_) return lastDelta_ = options_.steppedFrame;
    const auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    if (firstPoll_) {
        firstPoll_ = false;
        dt = 1.0f / 60.0f;  // the first frame would otherwise carry the whole start-up
    }
    // After a stall of 3 seconds the game advances by 0.25 only, and the lower bound keeps the
    // delta above zero.
    return lastDelta_ = std::clamp(dt, 1e-4f, 0.25f);
}

void SdlBackend::setStepping(bool on) {
    // The first measured frame after a step starts from now, not from before the step.
    if (stepping_ && !on) lastFrame_ = std::chrono::steady_clock::now();
    stepping_ = on;
}

// Draws the scene afresh and reads it back without presenting it. The path is checked first, so a
// bad one costs no rendering.
bool SdlBackend::captureNow(Scene& scene, const std::string& path, std::string& error) {
    if (!Screenshot::validPath(path, error)) return false;
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    Screen::setSize(w, h);
    renderer_->render(scene, w, h);
    return Screenshot::writePng(path, w, h, error);
}

double SdlBackend::medianFrameMilliseconds() const {
    if (frameMs_.empty()) return 0;
    // nth_element reorders its input, so it works on a copy. For an even count the result is the
    // upper of the two middle values: with 4 samples, index 2.
    std::vector<float> sorted = frameMs_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2];
}

void SdlBackend::applyDisplaySettings(Scene& scene) {
    if (options_.offscreen) return;  // nobody watches: shots and tests run as fast as they can
#ifdef __EMSCRIPTEN__
    // The browser paces the loop with its animation frames: no swap interval, never a sleep.
    (void)scene;
    return;
#endif
    // The swap interval is touched only when the settings revision has changed, not on every
    // frame.
    if (VideoSettings::revision() != vsyncRevision_) {
        vsyncRevision_ = VideoSettings::revision();
        // An interval of -1 asks for adaptive sync, where a late frame is shown at once; a driver
        // that refuses it gets plain vsync.
        if (VideoSettings::vsync() && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!VideoSettings::vsync()) SDL_GL_SetSwapInterval(0);
    }
    pacer_.pace(scene.time().targetFrameRate);
}

void SdlBackend::render(Scene& scene) {
    const auto start = std::chrono::steady_clock::now();
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    Screen::setSize(w, h);
    renderer_->render(scene, w, h);
    // Read before the swap, because the back buffer's contents are undefined once it has been
    // presented.
    if (!screenshotPath_.empty()) {
        screenshotError_.clear();
        if (Screenshot::writePng(screenshotPath_, w, h, screenshotError_))
            Log::info("screenshot written to " + screenshotPath_);
        else
            Log::error("screenshot: " + screenshotError_);
        // Cleared after a failure too, so one request makes one attempt and a bad path is not
        // retried every frame.
        screenshotPath_.clear();
    }
    // Offscreen nothing throttles the queue; finishing each frame keeps the measured time honest.
    if (options_.offscreen) glFinish();
    context_.swap(window_);
    // Runs before the time sample is taken, so the frame times include the swap and any wait in
    // the pacer.
    applyDisplaySettings(scene);
    // Kept bounded: a long session only needs a recent sample for its median.
    if (frameMs_.size() < 100000)
        frameMs_.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The first frame also records the time since open began, which covers the whole start-up.
    if (++framesPresented_ == 1) {
        firstFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - openedAt_).count();
    }
}

}  // namespace wg
