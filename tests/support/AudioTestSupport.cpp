/*
 * Makes a test sound in memory and reads back what SDL's disk audio driver recorded. A test points
 * the driver at a file, plays the sound through SDL, then loads the samples and measures their
 * peak. The environment variables must be set before the audio device is opened, because the
 * driver reads them at that moment.
 */
#include "tests/support/AudioTestSupport.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace PlumeTest
{

std::vector<uint8_t> SquareWav(int samples, int16_t amplitude)
{
    std::vector<uint8_t> wav;
    wav.reserve(44 + size_t(samples) * 2);
    // Bytes are written lowest first by shifting, as WAV requires, whatever the host's byte order.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(uint8_t(v >> (8 * i))); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(t[i])); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8 plus the
    // data: 100 samples give 236 in a 244-byte result.
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(44100 * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    // The sign flips every 50 samples, starting negative: samples 0 to 49 are -amplitude and 50 to
    // 99 +amplitude.
    for (int i = 0; i < samples; ++i)
        put16(uint16_t((i / 50) % 2 ? amplitude : -amplitude));
    return wav;
}

void UseDiskAudioFile(const std::string& path)
{
    std::remove(path.c_str());
    SDL_setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);
}

std::vector<int16_t> ReadDiskAudio(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened yields no bytes and so an empty result.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops an odd last byte: 5 bytes give 2 samples.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

int PeakOf(const std::vector<int16_t>& samples)
{
    int peak = 0;
    // Widening to int first lets -32768 count as 32768, which does not fit in 16 bits. No samples
    // give 0.
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

} // namespace PlumeTest
