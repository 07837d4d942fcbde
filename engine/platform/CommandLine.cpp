/*
 * Turns the argument list into LaunchOptions by means of a table of rows, each holding a function
 * that checks one value and stores it. The constructor fills the table, parse looks up every
 * argument's row and runs its function, and usage prints the same rows. The functions return an
 * empty string on success or the reason for refusal, to which parse prefixes the option name. Each
 * checks its value before storing it, so a refused value leaves the options as they were.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/ToolchainCompat.h"

namespace wg {
namespace {

// Succeeds only if the whole text is one number: "12" passes, while "12x", " 12", "+12" and the
// empty string fail. A number too large for long long fails as well, through ec.
bool parseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Also refuses infinities and NaN. Range checks in the callers depend on this, because every
// comparison with NaN is false and it would slip past tests such as f <= 0.
bool parseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = fromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// The member pointer is captured by value, so one factory serves every bool field. The value is
// ignored because parse gives flags an empty one.
CommandLine::Apply flag(bool LaunchOptions::*member) {
    return [member](LaunchOptions& o, const std::string&) {
        o.*member = true;
        return std::string();
    };
}

CommandLine::Apply text(std::string LaunchOptions::*member) {
    return [member](LaunchOptions& o, const std::string& v) {
        // Reached by "--scene=" or by an empty argument after the name, both of which parse passes
        // on as a value.
        if (v.empty()) return std::string("needs a non-empty value");
        o.*member = v;
        return std::string();
    };
}

// The upper bound is part of the range and appears in the message as a whole number, so pass a
// maximum without a fraction that fits in an int.
CommandLine::Apply positiveFloat(float LaunchOptions::*member, float maximum) {
    return [member, maximum](LaunchOptions& o, const std::string& v) {
        float f;
        if (!parseFloat(v, f) || f <= 0 || f > maximum)
            return "expects a number of seconds above 0 and at most " + std::to_string(static_cast<int>(maximum)) +
                   ", got \"" + v + "\"";
        o.*member = f;
        return std::string();
    };
}

std::string applyFrames(LaunchOptions& o, const std::string& v) {
    long long n;
    // Parsed wide and then bounded, so 3000000000 is refused instead of being narrowed into a
    // wrong int.
    if (!parseInt(v, n) || n < 0 || n > std::numeric_limits<int>::max())
        return "expects a whole number of frames (0 or more), got \"" + v + "\"";
    o.frames = static_cast<int>(n);
    return {};
}

// Seeds pass through a signed type, so the largest accepted one is the long long maximum, not the
// full range of the unsigned field.
std::string applySeed(LaunchOptions& o, const std::string& v) {
    long long n;
    if (!parseInt(v, n) || n < 0) return "expects a whole number 0 or more, got \"" + v + "\"";
    o.seed = static_cast<std::uint64_t>(n);
    return {};
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. Both sizes are checked before either is stored, so the pair changes together.
std::string applyWindow(LaunchOptions& o, const std::string& v) {
    const auto x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
        w > 16384 || h > 16384)
        return "expects WIDTHxHEIGHT in pixels (64 to 16384 each), got \"" + v + "\"";
    o.windowWidth = static_cast<int>(w);
    o.windowHeight = static_cast<int>(h);
    return {};
}

std::string applyScreenshotFrame(LaunchOptions& o, const std::string& v) {
    long long n;
    if (!parseInt(v, n) || n < 1 || n > std::numeric_limits<int>::max())
        return "expects a frame number (1 or more), got \"" + v + "\"";
    o.screenshotFrame = static_cast<int>(n);
    return {};
}

std::string applyLang(LaunchOptions& o, const std::string& v) {
    if (v != "en" && v != "ru") return "expects en or ru, got \"" + v + "\"";
    o.lang = v;
    return {};
}

// Keeps the mode and the rate in step: "fill" stores 1, "nofill" stores 0, and "rate:0.3" stores
// the mode "rate" with 0.3. The text after the five characters of "rate:" must be a number in
// full.
std::string applyAds(LaunchOptions& o, const std::string& v) {
    const std::string bad = "expects fill, nofill or rate:X with X from 0 to 1, got \"" + v + "\"";
    if (v == "fill" || v == "nofill") {
        o.adsFill = v;
        o.adsFillRate = v == "fill" ? 1.0f : 0.0f;
        return {};
    }
    float rate;
    if (v.rfind("rate:", 0) != 0 || !parseFloat(v.substr(5), rate) || rate < 0 || rate > 1) return bad;
    o.adsFill = "rate";
    o.adsFillRate = rate;
    return {};
}

// Has its own check because zero is valid here, which positiveFloat would refuse.
std::string applyAdsLatency(LaunchOptions& o, const std::string& v) {
    float f;
    if (!parseFloat(v, f) || f < 0 || f > 600) return "expects a number of seconds from 0 to 600, got \"" + v + "\"";
    o.adsLatency = f;
    return {};
}

std::string applyHero(LaunchOptions& o, const std::string& v) {
    long long n;
    if (!parseInt(v, n) || n < 0 || n > 5) return "expects a hero number from 0 to 5, got \"" + v + "\"";
    o.hero = static_cast<int>(n);
    return {};
}

std::string applyAudioOut(LaunchOptions& o, const std::string& v) {
    const std::string ext = ".wav";
    // The size test refuses a bare ".wav" and keeps the subtraction after it from wrapping below
    // zero. The comparison is case-sensitive, so "out.WAV" is refused.
    if (v.size() <= ext.size() || v.compare(v.size() - ext.size(), ext.size(), ext) != 0)
        return "expects a file name ending in .wav, got \"" + v + "\"";
    o.audioOut = v;
    return {};
}

}  // namespace

// Row order is the order in which usage prints. An empty second field makes the row a flag. No row
// checks another option, so --shot-frame without --screenshot still parses. Defaults named in the
// help are plain text and must be kept in step by hand.
CommandLine::CommandLine() {
    add({"--headless", "", "run without a window or audio device", flag(&LaunchOptions::headless)});
    add({"--scene", "NAME|INDEX", "start in this scene (default: build index 0)", text(&LaunchOptions::scene)});
    add({"--seed", "N", "seed of the game's random source (default 1)", applySeed});
    add({"--dt", "SECONDS", "headless frame step (default 1/60)", positiveFloat(&LaunchOptions::frameStep, 1)});
    add({"--frames", "N", "headless: stop after N frames", applyFrames});
    add({"--seconds", "S", "headless: stop after S seconds of frames", positiveFloat(&LaunchOptions::seconds, 1e6f)});
    add({"--prefs", "PATH", "preferences file (default $XDG_DATA_HOME/wavegate/prefs.json)",
         text(&LaunchOptions::prefsPath)});
    add({"--lang", "en|ru", "language (default: from the locale environment)", applyLang});
    add({"--validate", "", "check every content file, list every problem, exit", flag(&LaunchOptions::validate)});
    add({"--console", "", "read JSON commands from standard input, answer on standard output",
         flag(&LaunchOptions::console)});
    add({"--script", "FILE", "read console commands from FILE", text(&LaunchOptions::script)});
    add({"--window", "WxH", "window size in pixels (default 1280x720)", applyWindow});
    add({"--fullscreen", "", "fill the screen at the desktop resolution", flag(&LaunchOptions::fullscreen)});
    add({"--offscreen", "", "render without a display (SDL offscreen driver), fixed frame step",
         flag(&LaunchOptions::offscreen)});
    add({"--screenshot", "PATH", "write frame --shot-frame (default: the last) as a PNG; headless implies --offscreen",
         text(&LaunchOptions::screenshot)});
    add({"--shot-frame", "N", "the frame --screenshot captures (1 = the first)", applyScreenshotFrame});
    add({"--ads", "fill|nofill|rate:X",
         "stand-in ad network: always fill, never fill, or fill a share X (default fill)", applyAds});
    add({"--ads-latency", "SECONDS", "stand-in ad network: time to answer a load (default 1)", applyAdsLatency});
    add({"--ad-unit-rewarded", "ID", "rewarded ad unit id", text(&LaunchOptions::adUnitRewarded)});
    add({"--ad-unit-interstitial", "ID", "interstitial ad unit id", text(&LaunchOptions::adUnitInterstitial)});
    add({"--ad-unit-banner", "ID", "banner ad unit id", text(&LaunchOptions::adUnitBanner)});
    add({"--audio-out", "PATH.wav", "headless or offscreen: write what the mixer plays to a WAV file", applyAudioOut});
    add({"--autoplay", "", "headless: a bot plays the level (--scene, default build index 1) and sums it up",
         flag(&LaunchOptions::autoplay)});
    add({"--hero", "N", "play hero N (0..5) instead of the stored choice", applyHero});
    add({"--report", "PATH", "autoplay: write a JSON report of the run", text(&LaunchOptions::reportPath)});
    add({"--continues", "", "autoplay: the bot may watch a rewarded ad to continue", flag(&LaunchOptions::continues)});
    add({"--idle", "", "autoplay: the bot only presses start-wave (does idling lose?)", flag(&LaunchOptions::idle)});
    add({"--record", "PATH", "write the run's input (seed, frame step, every event) to PATH at its end",
         text(&LaunchOptions::recordPath)});
    add({"--replay", "PATH", "play a recorded run again headless and print the hash of its end state",
         text(&LaunchOptions::replayPath)});
    add({"--verbose", "", "also print the log's info lines (default: warnings and errors only)",
         flag(&LaunchOptions::verbose)});
    add({"--help", "", "print this help and exit", flag(&LaunchOptions::help)});
    add({"--version", "",
         "print the version and the libraries it runs on (with --offscreen: the GL renderer too), exit",
         flag(&LaunchOptions::version)});
}

// A row with a known name replaces the old one in place, so a module can override a built-in
// option without moving it in the help or listing it twice.
void CommandLine::add(Option option) {
    for (auto& existing : options_)
        if (existing.name == option.name) return void(existing = std::move(option));
    options_.push_back(std::move(option));
}

// The pointer leads into options_, so it is good only until the next add, which may reallocate the
// vector.
const CommandLine::Option* CommandLine::findOption(const std::string& name) const {
    for (const auto& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

// Stops at the first error, with the options applied so far still in the result, so check ok()
// before using them. An option given twice is applied twice, and for the rows above the later
// value wins.
CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) const {
    Result result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first equals sign only: "--prefs=a=b" becomes the name "--prefs" and the
        // value "a=b". Arguments without leading dashes are left whole, so the unknown-option
        // message quotes them in full.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const Option* option = findOption(name);
        if (!option) {
            result.error = "unknown option \"" + name + "\"";
            return result;
        }
        if (option->valueName.empty()) {
            // Tests the flag rather than the text, so even "--headless=" with nothing after it is
            // refused.
            if (inlineValue) {
                result.error = name + " takes no value";
                return result;
            }
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value (" + option->valueName + ")";
                return result;
            }
            // The next argument is taken whatever it looks like: in "--scene --seed", "--seed"
            // becomes the scene name. The increment keeps the loop from reading it again as an
            // option.
            value = args[++i];
        }
        if (std::string why = option->apply(result.options, value); !why.empty()) {
            result.error = name + " " + why;
            return result;
        }
    }
    return result;
}

std::string CommandLine::usage(const std::string& program) const {
    std::string out = "usage: " + program + " [options]\n";
    for (const auto& o : options_) {
        std::string head = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        // Help starts at column 24 where the head fits: "  --seed N" is 10 characters and gets 14
        // spaces. A head of 24 or more, such as the 26 of --ads, gets two spaces instead, so it
        // never runs into its help.
        if (head.size() < 24)
            head.resize(24, ' ');
        else
            head += "  ";
        out += head + o.help + "\n";
    }
    return out;
}

}  // namespace wg
