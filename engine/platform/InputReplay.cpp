/*
 * Reads replay text strictly and plays it back in place of live input. load() opens the file and
 * parse() feeds it line by line to a Reader, which fills the InputRecording and stops at the first
 * line it cannot accept. During playback pollEvents() sends the current frame's events through
 * InputRouter, sets the headless backend's step and then polls that backend; frameDelta() is meant
 * to be called after it and reports the same frame's length.
 */
#include "engine/platform/InputReplay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/ToolchainCompat.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputRouter.h"

namespace wg {

namespace {

// Splits at any run of whitespace, which is why names are escaped in the file.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

// The whole text has to be a number: "12x" stops before the end and is refused, and so is a value
// too large for long long. The wide type lets callers check the range before narrowing to int.
// `out` may have changed even when this returns false.
bool readInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The isfinite test keeps infinity and NaN out of positions, axis values and frame lengths.
bool readFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = fromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

bool readBit(const std::string& text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

// Reverses escapeName(). Decoded characters are not looked at again, so "%2520" gives "%20" and
// not a space. An escape other than %25 or %20, one cut off at the end, or an empty name is
// refused.
bool unescapeName(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const std::string code = text.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "20")
            out += ' ';
        else
            return false;
        i += 2;
    }
    return !out.empty();
}

bool readPoint(const std::vector<std::string>& f, std::size_t at, Vec2& out) {
    return f.size() > at + 1 && readFloat(f[at], out.x) && readFloat(f[at + 1], out.y);
}

// The fields after "e FRAME": one event, or false.
bool readEvent(const std::vector<std::string>& f, InputEvent& e) {
    using Kind = InputEvent::Kind;
    // f[0] is "e" and f[1] the frame, so the kind is f[2] and its own fields start at f[3]. Each
    // kind demands an exact field count, so surplus text on a line is an error.
    if (f.size() < 3) return false;
    const std::string& kind = f[2];
    long long id = 0;
    // The comma operator sets the kind first and then returns the result of the checks. The size
    // test stands in front so that f[3] and f[4] exist when they are read.
    if (kind == "key") return e.kind = Kind::Key, f.size() == 5 && unescapeName(f[3], e.name) && readBit(f[4], e.down);
    if (kind == "axis")
        return e.kind = Kind::Axis, f.size() == 5 && unescapeName(f[3], e.name) && readFloat(f[4], e.value);
    if (kind == "mouse")
        return e.kind = Kind::MousePosition, f.size() == 6 && readPoint(f, 3, e.position) && readBit(f[5], e.down);
    if (kind == "button") {
        e.kind = Kind::MouseButton;
        // Seven fields: e, frame, button, id, x, y, down. The id is range-checked as long long
        // before it becomes an int.
        if (f.size() != 7 || !readInt(f[3], id) || id < 0 || id > 2) return false;
        e.id = static_cast<int>(id);
        return readPoint(f, 4, e.position) && readBit(f[6], e.down);
    }
    if (kind == "fdown" || kind == "fmove" || kind == "fup") {
        e.kind = kind == "fdown" ? Kind::FingerDown : kind == "fmove" ? Kind::FingerMove : Kind::FingerUp;
        // A moving finger still touches the screen, so it counts as down.
        e.down = kind != "fup";
        if (f.size() != 6 || !readInt(f[3], id) || id < 0 || id > 64) return false;
        e.id = static_cast<int>(id);
        return readPoint(f, 4, e.position);
    }
    return false;
}

// Parser state for one file, carried from line to line. It keeps references to the source name,
// the expected version and the recording, so it must not outlive the arguments of parse().
class Reader {
public:
    Reader(const std::string& source, const std::string& gameVersion, InputRecording& out)
        : source_(source), gameVersion_(gameVersion), out_(out) {}

    bool line(int number, const std::string& text, std::string& error) {
        number_ = number;
        if (ended_) return fail("text after the end line", error);
        if (number == 1) return header(text, error);
        const auto f = fields(text);
        if (f.empty()) return fail("an empty line", error);
        const std::string& what = f[0];
        long long n = 0;
        if (what == "seed") {
            if (f.size() != 2 || !readInt(f[1], n) || n < 0) return fail("cannot read the random seed", error);
            out_.seed = static_cast<std::uint64_t>(n);
        } else if (what == "step") {
            if (f.size() != 2 || !readFloat(f[1], out_.frameStep) || out_.frameStep <= 0 || out_.frameStep > 1)
                return fail("cannot read the frame step", error);
        } else if (what == "set") {
            if (f.size() < 2) return fail("a setting without a name", error);
            const auto valueAt = text.find(f[1]) + f[1].size();
            out_.settings[f[1]] = valueAt < text.size() ? text.substr(valueAt + 1) : "";
        } else if (what == "dt") {
            float dt = 0;
            // frame() also moves lastFrame_ on, so dt and e lines share one ordering. A length
            // must be above 0 and at most 1 second.
            if (f.size() != 3 || !frame(f[1], n) || !readFloat(f[2], dt) || dt <= 0 || dt > 1)
                return fail("cannot read the frame length \"" + text + "\"", error);
            out_.frameDeltas[static_cast<int>(n)] = dt;
        } else if (what == "e") {
            InputRecording::Timed t;
            if (!frame(f.size() > 1 ? f[1] : "", n) || !readEvent(f, t.event))
                return fail("cannot read the event \"" + text + "\"", error);
            t.frame = static_cast<int>(n);
            out_.events.push_back(std::move(t));
        } else if (what == "frames") {
            // The count may equal the last event's frame: input injected after the tenth and last
            // poll is filed under frame 10 while the count is 10.
            if (f.size() != 2 || !readInt(f[1], n) || n < lastFrame_ || n > (1LL << 31) - 1)
                return fail("cannot read the frame count, or it is below the last event's frame", error);
            out_.frames = static_cast<int>(n);
            framesSeen_ = true;
        } else if (what == "end") {
            if (f.size() != 2 || !readInt(f[1], n)) return fail("cannot read the end line", error);
            if (!framesSeen_) return fail("the end line comes before the frame count", error);
            // Comparing the totals catches event lines lost from the middle of the file, which the
            // presence of an end line alone would not show.
            if (n != static_cast<long long>(out_.events.size()))
                return fail(
                    "the end line counts " + f[1] + " events, the file holds " + std::to_string(out_.events.size()),
                    error);
            ended_ = true;
        } else {
            return fail("unknown record \"" + what + "\"", error);
        }
        return true;
    }

    // Called once the input is exhausted. The last line needs its newline as well, since the
    // recorder writes one after every record.
    bool finish(int lastLine, bool endedWithNewline, std::string& error) {
        number_ = lastLine;
        if (lastLine == 0) return fail("an empty file, not a replay", error);
        if (!ended_ || !endedWithNewline)
            return fail("the file stops here without its end line: it was cut short", error);
        return true;
    }

private:
    bool fail(const std::string& why, std::string& error) const {
        error = source_ + ": line " + std::to_string(number_) + ": " + why;
        return false;
    }

    bool header(const std::string& text, std::string& error) {
        const auto f = fields(text);
        if (f.size() < 2 || f[0] != InputRecording::kMagic) return fail("not a wavegate replay", error);
        long long format = 0;
        if (!readInt(f[1], format) || format != InputRecording::kFormat)
            return fail("replay format " + f[1] + ", this game reads format " + std::to_string(InputRecording::kFormat),
                        error);
        // The search starts behind the magic word, and the version is everything after one
        // separator, spaces included. For "wavegate-replay 1 0.9" the format is found at 16,
        // versionAt is 17 and the version starts at 18.
        const auto versionAt = text.find(f[1], f[0].size()) + f[1].size();
        out_.gameVersion = versionAt < text.size() ? text.substr(versionAt + 1) : "";
        if (out_.gameVersion != gameVersion_)
            return fail("recorded by wavegate " + (out_.gameVersion.empty() ? "(no version)" : out_.gameVersion) +
                            ", this is wavegate " + gameVersion_ + ": another version plays it differently",
                        error);
        return true;
    }

    // Frames come in order: a replay cannot go back in time.
    bool frame(const std::string& text, long long& n) {
        // Equal frames are fine, as several events can share one. The limit is 2147483646, one
        // below the largest int, so that a count of frame + 1 still fits.
        if (!readInt(text, n) || n < lastFrame_ || n > (1LL << 31) - 2) return false;
        lastFrame_ = static_cast<int>(n);
        return true;
    }

    const std::string& source_;
    const std::string& gameVersion_;
    InputRecording& out_;
    int number_ = 0;
    int lastFrame_ = 0;
    bool framesSeen_ = false;
    bool ended_ = false;
};

}  // namespace

bool InputReplay::parse(std::istream& in, const std::string& source, const std::string& gameVersion,
                        InputRecording& out, std::string& error) {
    // `out` is cleared first and filled as lines are read, so after a failure it holds a partial
    // recording that must not be played.
    out = InputRecording{};
    Reader reader(source, gameVersion, out);
    std::string text;
    int number = 0;
    bool newline = true;
    while (std::getline(in, text)) {
        ++number;
        // getline reaches the end of the stream while reading a line just when that line has no
        // newline after it.
        newline = !in.eof();
        // load() opens the file in binary mode, so a CRLF line ending leaves its carriage return
        // here.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!reader.line(number, text, error)) return false;
    }
    return reader.finish(number, newline, error);
}

bool InputReplay::load(const std::string& path, const std::string& gameVersion, InputRecording& out,
                       std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the replay " + path;
        return false;
    }
    return parse(in, path, gameVersion, out, error);
}

InputReplay::InputReplay(PlatformBackend& inner, InputRecording recording)
    : inner_(inner), recording_(std::move(recording)) {
    // The recorded step, so that the inner backend's smoothing advances as it did.
    if (auto* headless = dynamic_cast<HeadlessBackend*>(&inner_)) headless->setFrameStep(recording_.frameStep);
}

bool InputReplay::pollEvents(Scene& scene) {
    const auto& events = recording_.events;
    // Events go in before the inner poll, because HeadlessBackend publishes injected input there
    // through Input::beginFrame(). next_ persists between calls, so each event is fed once.
    for (; next_ < events.size() && events[next_].frame <= frame_; ++next_)
        InputRouter::apply(scene, events[next_].event);
    // Also set before the inner poll, which passes the step to beginFrame(). In the poll for frame
    // 12 this sets deltaOf(12), then frame_ becomes 13 and frameDelta() looks up 13 - 1. Past the
    // last recorded frame the plain step is used; the end is reported by finished(), not by the
    // return value.
    if (auto* headless = dynamic_cast<HeadlessBackend*>(&inner_)) headless->setFrameStep(recording_.deltaOf(frame_));
    ++frame_;
    return inner_.pollEvents(scene);
}

}  // namespace wg
