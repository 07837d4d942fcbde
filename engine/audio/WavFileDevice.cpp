/*
 * Records mixed float audio as 16-bit PCM: open() writes a 44-byte header with empty sizes,
 * submit() appends samples and counts frames, and close() rewrites the header with the real sizes.
 * The file pointer doubles as the open state, so submit() and close() do nothing while it is null.
 * Numbers are packed low byte first by hand, whatever the host's byte order.
 */
#include "engine/audio/WavFileDevice.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace wg {
namespace {

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

constexpr int kBytesPerSample = 2;

}  // namespace

WavFileDevice::WavFileDevice(int sampleRate, int channels) : rate_(sampleRate), channels_(channels) {}

WavFileDevice::~WavFileDevice() { close(); }

bool WavFileDevice::open(const std::string& path, std::string& error) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // close() leaves the old count readable, so it must return to zero before a new file's header
    // is written.
    frames_ = 0;
    writeHeader();  // sizes 0 until close() knows them
    return true;
}

void WavFileDevice::writeHeader() {
    const std::uint64_t data = static_cast<std::uint64_t>(frames_) * channels_ * kBytesPerSample;
    // A WAV file cannot say more than 4 GiB; a longer run keeps playing but the sizes saturate.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(data, 0xffffffffu - 36));
    std::vector<unsigned char> h;
    putTag(h, "RIFF");
    // 36 is the 44-byte header less the 8 bytes of the tag and this field; the cap above leaves
    // room for it, so the sum cannot wrap.
    put32(h, 36 + dataBytes);
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, static_cast<std::uint32_t>(channels_));
    put32(h, static_cast<std::uint32_t>(rate_));
    put32(h, static_cast<std::uint32_t>(rate_ * channels_ * kBytesPerSample));
    put16(h, static_cast<std::uint32_t>(channels_ * kBytesPerSample));
    put16(h, 8 * kBytesPerSample);
    putTag(h, "data");
    put32(h, dataBytes);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    // Back to the end, so that samples follow the header instead of overwriting it.
    std::fseek(file_, 0, SEEK_END);
}

void WavFileDevice::submit(const float* samples, int frames) {
    if (!file_ || frames <= 0) return;
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(frames) * channels_ * kBytesPerSample);
    for (int i = 0; i < frames * channels_; ++i) {
        // Without the clamp a loud mix would wrap to the opposite sign; 1.0 becomes 32767 and -1.0
        // becomes -32767.
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        put16(bytes, static_cast<std::uint16_t>(v));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    frames_ += frames;
}

void WavFileDevice::close() {
    if (!file_) return;
    writeHeader();
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace wg
