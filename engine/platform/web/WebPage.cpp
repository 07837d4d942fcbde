#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/platform/App.h"
#include "engine/platform/Console.h"
#include "engine/platform/Prefs.h"

// web/wavegate-library.js: pulls in the JavaScript helpers SDL's audio needs.
extern "C" void wg_web_keep_sdl_helpers();

namespace wg {
namespace {

// Frames averaged by frameMs(): about one second at 60 frames a second.
constexpr int kAveragedFrames = 60;

struct PageState {
    App* app = nullptr;
    std::unique_ptr<Console> console;
    int frames = 0;  // loop frames, for the average (console steps run frames too)
    double frameMs = 0;
    double firstFrameMs = -1;
    bool ended = false;
    std::string answer;  // what wavegate_console returns, alive until the next call
};

PageState& page() {
    static PageState s;
    return s;
}

// The page's script owns the IndexedDB mount and coalesces overlapping syncs.
EM_JS(void, wg_web_sync_saves, (), {
    if (Module.wavegateSyncSaves) Module.wavegateSyncSaves();
});

// The game quit (its Exit button, or a console "quit"): the page says so instead of a frozen picture.
EM_JS(void, wg_web_ended, (int code), {
    if (Module.wavegateEnded) Module.wavegateEnded(code);
});

void endLoop() {
    auto& s = page();
    if (s.ended) return;
    s.ended = true;
    emscripten_cancel_main_loop();
    s.app->shutdown();
    wg_web_sync_saves();
    wg_web_ended(s.app->exitCode());
}

}  // namespace

void WebPage::run(App& app, std::unique_ptr<Console> console) {
    auto& s = page();
    s.app = &app;
    s.console = std::move(console);
    wg_web_keep_sdl_helpers();
    Prefs::setSavedHook([] { wg_web_sync_saves(); });
    // 0 frames a second: the browser's animation frames pace the loop (and vsync with them).
    emscripten_set_main_loop(&WebPage::tick, 0, 1);
    __builtin_unreachable();
}

void WebPage::tick() {
    auto& s = page();
    if (s.ended) return;
    const double start = emscripten_get_now();
    const bool goOn = s.app->frame();
    const double spent = emscripten_get_now() - start;
    ++s.frames;
    s.frameMs += (spent - s.frameMs) / std::min(s.frames, kAveragedFrames);
    if (s.firstFrameMs < 0) s.firstFrameMs = emscripten_get_now();
    // --frames / --seconds end a page's game too (automation runs of a fixed length).
    if (!goOn || s.app->runLengthUsed()) endLoop();
}

std::string WebPage::consoleLine(std::string_view line) {
    auto& s = page();
    if (!s.console) return R"({"ok":false,"error":"the game is not running yet"})";
    std::string answer = s.console->handleLine(line);
    // A console "quit" ends the game the way closing the window does.
    if (s.app->quitting()) endLoop();
    return answer;
}

bool WebPage::running() { return page().app != nullptr; }
int WebPage::frames() { return page().app ? page().app->framesRun() : 0; }
double WebPage::frameMs() { return page().frameMs; }
double WebPage::firstFrameMs() { return page().firstFrameMs; }

void WebPage::flushSaves() {
    Prefs::flushIfDirty();
    wg_web_sync_saves();
}

}  // namespace wg

// The page's entry points (exported by name, see cmake/WebPage.cmake).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* wavegate_console(const char* line) {
    auto& answer = wg::page().answer;
    answer = wg::WebPage::consoleLine(line ? line : "");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int wavegate_running() { return wg::WebPage::running() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int wavegate_frames() { return wg::WebPage::frames(); }
EMSCRIPTEN_KEEPALIVE double wavegate_frame_ms() { return wg::WebPage::frameMs(); }
EMSCRIPTEN_KEEPALIVE double wavegate_first_frame_ms() { return wg::WebPage::firstFrameMs(); }
EMSCRIPTEN_KEEPALIVE void wavegate_flush_prefs() { wg::WebPage::flushSaves(); }

}  // extern "C"
