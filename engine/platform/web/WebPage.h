// WebPage: the game inside a browser page. The browser owns the frame loop (one App::frame per
// animation frame), the page's script reads the frame counters and sends automation console lines
// between frames, and every prefs write is followed by a sync of the saves to IndexedDB.
// Compiled only in the web build; web/wavegate-page.js is the other half.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace wg {

class App;
class Console;

class WebPage {
public:
    // Hands the frame loop to the browser; never returns (main's locals stay alive for the loop).
    [[noreturn]] static void run(App& app, std::unique_ptr<Console> console);

    // One console line between frames, answered exactly as --console would print it.
    static std::string consoleLine(std::string_view line);

    // True once run() has handed the loop to the browser (main did not stop before that).
    static bool running();
    static int frames();
    // A moving average of the game frame's own CPU time (input, scene, render submission).
    static double frameMs();
    // Milliseconds from navigation start to the end of the first drawn frame; -1 before it.
    static double firstFrameMs();

    // Writes changed prefs now and asks the page to sync the saves (page hide, tab hidden).
    static void flushSaves();

private:
    static void tick();
};

}  // namespace wg
