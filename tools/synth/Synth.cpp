// plume-synth: the game's sounds, made from code: short interface effects and a looping
// music piece, written as 16-bit stereo WAV (the build encodes them to Ogg Vorbis).
//   plume-synth NAME OUTPUT.wav      NAME: tap, purchase, dye, popup_open, popup_close, music_home,
//                                   ad_jingle
// Everything is deterministic: the same source gives the same file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo(size_t frames) : left(frames), right(frames) {}
    size_t Size() const { return left.size(); }
};

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// A soft bell: two sine partials with a gentle FM shimmer, fast attack, exponential decay.
double Bell(double t, double hz, double decay)
{
    if (t < 0)
        return 0;
    double attack = std::min(t / 0.004, 1.0);
    double env = attack * std::exp(-t / decay);
    double mod = std::sin(2 * kPi * hz * 2.0 * t) * 0.6 * std::exp(-t / (decay * 0.5));
    return env * (0.75 * std::sin(2 * kPi * hz * t + mod) + 0.25 * std::sin(2 * kPi * hz * 3.0 * t) * std::exp(-t / 0.08));
}

/// A warm pad tone (a few detuned triangles), for chords under the melody.
double Pad(double t, double hz)
{
    double sum = 0;
    for (double detune : { -0.004, 0.0, 0.005 })
    {
        double phase = std::fmod(hz * (1.0 + detune) * t, 1.0);
        sum += (phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    }
    return sum / 3.0;
}

void Add(Stereo& out, double start, double length, double pan, double gain, const std::function<double(double)>& voice)
{
    size_t from = size_t(std::max(0.0, start) * kRate);
    size_t to = std::min(out.Size(), size_t((start + length) * kRate));
    double l = gain * std::cos((pan + 1) * kPi / 4), r = gain * std::sin((pan + 1) * kPi / 4);
    for (size_t i = from; i < to; ++i)
    {
        double v = voice(double(i) / kRate - start);
        out.left[i] += float(v * l);
        out.right[i] += float(v * r);
    }
}

/// Adds `voice` wrapping around the end, so a loop has no seam.
void AddWrapped(Stereo& out, double start, double length, double pan, double gain,
                const std::function<double(double)>& voice)
{
    double total = double(out.Size()) / kRate;
    size_t count = size_t(length * kRate);
    double l = gain * std::cos((pan + 1) * kPi / 4), r = gain * std::sin((pan + 1) * kPi / 4);
    size_t first = size_t(start * kRate);
    for (size_t k = 0; k < count; ++k)
    {
        size_t i = (first + k) % out.Size();
        double v = voice(double(k) / kRate);
        out.left[i] += float(v * l);
        out.right[i] += float(v * r);
    }
    (void)total;
}

void Normalise(Stereo& s, float peak)
{
    float most = 1e-6f;
    for (size_t i = 0; i < s.Size(); ++i)
        most = std::max({ most, std::fabs(s.left[i]), std::fabs(s.right[i]) });
    float k = peak / most;
    for (size_t i = 0; i < s.Size(); ++i)
    {
        s.left[i] *= k;
        s.right[i] *= k;
    }
}

/// Fades the last few milliseconds of an effect to silence (no click at its end).
void FadeTail(Stereo& s, double seconds)
{
    size_t n = std::min(s.Size(), size_t(seconds * kRate));
    for (size_t k = 0; k < n; ++k)
    {
        float g = float(k) / float(n);
        s.left[s.Size() - 1 - k] *= g;
        s.right[s.Size() - 1 - k] *= g;
    }
}

Stereo Tap()
{
    Stereo s(size_t(0.12 * kRate));
    Add(s, 0, 0.12, 0, 1.0, [](double t) { return Bell(t, NoteHz(88), 0.025); });
    Add(s, 0, 0.12, 0, 0.3, [](double t) { return Bell(t, NoteHz(76), 0.03); });
    FadeTail(s, 0.02);
    Normalise(s, 0.45f);
    return s;
}

Stereo Purchase()
{
    // A bright rising arpeggio with a little sparkle at the top.
    Stereo s(size_t(0.9 * kRate));
    const int notes[] { 72, 76, 79, 84 };
    for (int i = 0; i < 4; ++i)
        Add(s, i * 0.075, 0.8, -0.3 + 0.2 * i, 1.0 - 0.1 * i, [n = notes[i]](double t) { return Bell(t, NoteHz(n), 0.22); });
    Add(s, 0.30, 0.55, 0.4, 0.5, [](double t) { return Bell(t, NoteHz(96), 0.12); });
    FadeTail(s, 0.08);
    Normalise(s, 0.6f);
    return s;
}

Stereo Dye()
{
    // A soft swirl: a gliding tone, like colour washing over cloth, ending on a chime.
    Stereo s(size_t(1.0 * kRate));
    Add(s, 0, 0.6, 0, 0.5, [](double t) {
        double hz = 420 + 380 * (t / 0.6);
        double phase = 2 * kPi * (420 * t + 190 * t * t / 0.6);
        double env = std::sin(kPi * std::min(t / 0.6, 1.0));
        (void)hz;
        return env * (std::sin(phase) * 0.6 + std::sin(phase * 2.01) * 0.2) * (0.8 + 0.2 * std::sin(2 * kPi * 9 * t));
    });
    Add(s, 0.45, 0.55, -0.2, 0.8, [](double t) { return Bell(t, NoteHz(81), 0.2); });
    Add(s, 0.52, 0.48, 0.3, 0.6, [](double t) { return Bell(t, NoteHz(88), 0.16); });
    FadeTail(s, 0.08);
    Normalise(s, 0.55f);
    return s;
}

Stereo PopupOpen()
{
    Stereo s(size_t(0.3 * kRate));
    Add(s, 0, 0.3, -0.1, 0.8, [](double t) { return Bell(t, NoteHz(79), 0.07); });
    Add(s, 0.05, 0.25, 0.1, 0.9, [](double t) { return Bell(t, NoteHz(84), 0.08); });
    FadeTail(s, 0.04);
    Normalise(s, 0.45f);
    return s;
}

Stereo PopupClose()
{
    Stereo s(size_t(0.3 * kRate));
    Add(s, 0, 0.3, 0.1, 0.9, [](double t) { return Bell(t, NoteHz(84), 0.07); });
    Add(s, 0.05, 0.25, -0.1, 0.8, [](double t) { return Bell(t, NoteHz(79), 0.08); });
    FadeTail(s, 0.04);
    Normalise(s, 0.4f);
    return s;
}

Stereo MusicHome()
{
    // 8 bars of 4 beats at 92 BPM, C major: C - Am - F - G, twice, with a gentle melody.
    const double beat = 60.0 / 92.0;
    const int bars = 8;
    Stereo s(size_t(std::llround(bars * 4 * beat * kRate)));
    const int chords[4][3] { { 60, 64, 67 }, { 57, 60, 64 }, { 53, 57, 60 }, { 55, 59, 62 } };
    for (int bar = 0; bar < bars; ++bar)
    {
        const int* chord = chords[bar % 4];
        double start = bar * 4 * beat;
        for (int k = 0; k < 3; ++k)
            // Pads swell in and out within their bar; their release wraps into the next.
            AddWrapped(s, start, 4 * beat + 0.4, -0.4 + 0.4 * k, 0.09, [hz = NoteHz(chord[k]), len = 4 * beat](double t) {
                double env = std::min(t / 0.5, 1.0) * (t < len ? 1.0 : std::max(0.0, 1.0 - (t - len) / 0.4));
                return env * Pad(t, hz);
            });
        AddWrapped(s, start, 4 * beat, 0, 0.22, [hz = NoteHz(chord[0] - 12), len = 4 * beat](double t) {
            double env = std::min(t / 0.02, 1.0) * std::exp(-t / 1.2) * (t < len - 0.05 ? 1.0 : std::max(0.0, (len - t) / 0.05));
            return env * std::sin(2 * kPi * hz * t);
        });
    }
    // Melody: a pentatonic line, two notes a beat at most; bells ring into the next notes.
    const int melody[] { 76, 79, 81, 79, 76, 74, 72, -1, 72, 76, 74, 72, 69, 72, 74, -1,
                         77, 76, 74, 72, 74, 76, 77, 79, 79, 81, 79, 76, 74, 72, 74, -1,
                         76, 79, 84, 81, 79, 76, 79, -1, 81, 79, 76, 74, 72, 74, 72, -1 };
    const int steps = int(sizeof melody / sizeof melody[0]);
    const double step = (bars * 4 * beat) / steps;
    for (int i = 0; i < steps; ++i)
        if (melody[i] > 0)
            AddWrapped(s, i * step, 1.6, (i % 2 ? 0.25 : -0.15), 0.32, [hz = NoteHz(melody[i])](double t) { return Bell(t, hz, 0.45); });
    Normalise(s, 0.5f);
    return s;
}

Stereo AdJingle()
{
    // The house ads' tune: 4 bars at 124 BPM in F major (F - Dm - Bb - C), plucked bass, bright
    // bells on the off-beats; it loops under a video of any length.
    const double beat = 60.0 / 124.0;
    const int bars = 4;
    Stereo s(size_t(std::llround(bars * 4 * beat * kRate)));
    const int chords[4][3] { { 65, 69, 72 }, { 62, 65, 69 }, { 58, 62, 65 }, { 60, 64, 67 } };
    for (int bar = 0; bar < bars; ++bar)
    {
        const int* chord = chords[bar];
        double start = bar * 4 * beat;
        for (int k = 0; k < 3; ++k)
            AddWrapped(s, start, 4 * beat + 0.3, -0.3 + 0.3 * k, 0.07, [hz = NoteHz(chord[k]), len = 4 * beat](double t) {
                double env = std::min(t / 0.3, 1.0) * (t < len ? 1.0 : std::max(0.0, 1.0 - (t - len) / 0.3));
                return env * Pad(t, hz);
            });
        for (int b = 0; b < 4; ++b)
            AddWrapped(s, start + b * beat, beat, 0, 0.26, [hz = NoteHz(chord[0] - 24 + (b % 2 ? 12 : 0)), len = beat](double t) {
                double env = std::min(t / 0.01, 1.0) * std::exp(-t / 0.25) * (t < len - 0.03 ? 1.0 : std::max(0.0, (len - t) / 0.03));
                return env * std::sin(2 * kPi * hz * t);
            });
        for (int b = 0; b < 4; ++b)
            AddWrapped(s, start + (b + 0.5) * beat, 0.9, (b % 2 ? 0.3 : -0.3), 0.2,
                       [hz = NoteHz(chord[(b + bar) % 3] + 12)](double t) { return Bell(t, hz, 0.3); });
    }
    const int melody[] { 77, 81, 84, 81, 86, 84, 81, -1, 74, 77, 81, 77, 79, 77, 74, -1,
                         70, 74, 77, 74, 79, 77, 74, -1, 72, 76, 79, 84, 82, 79, 76, 72 };
    const int steps = int(sizeof melody / sizeof melody[0]);
    const double step = (bars * 4 * beat) / steps;
    for (int i = 0; i < steps; ++i)
        if (melody[i] > 0)
            AddWrapped(s, i * step, 1.0, (i % 2 ? 0.2 : -0.1), 0.3, [hz = NoteHz(melody[i])](double t) { return Bell(t, hz, 0.28); });
    Normalise(s, 0.5f);
    return s;
}

bool WriteWav(const Stereo& s, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.put(char(v)).put(char(v >> 8)).put(char(v >> 16)).put(char(v >> 24)); };
    auto u16 = [&out](uint16_t v) { out.put(char(v)).put(char(v >> 8)); };
    uint32_t bytes = uint32_t(s.Size() * 4);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (size_t i = 0; i < s.Size(); ++i)
        for (float v : { s.left[i], s.right[i] })
            u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: plume-synth NAME OUTPUT.wav\n");
        return 2;
    }
    std::string name = argv[1];
    std::function<Stereo()> make;
    if (name == "tap")
        make = Tap;
    else if (name == "purchase")
        make = Purchase;
    else if (name == "dye")
        make = Dye;
    else if (name == "popup_open")
        make = PopupOpen;
    else if (name == "popup_close")
        make = PopupClose;
    else if (name == "music_home")
        make = MusicHome;
    else if (name == "ad_jingle")
        make = AdJingle;
    else
    {
        std::fprintf(stderr, "plume-synth: no sound named '%s'\n", name.c_str());
        return 2;
    }
    if (!WriteWav(make(), argv[2]))
    {
        std::fprintf(stderr, "plume-synth: '%s' cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
