// Synthesized sound effects and the background tune.
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kRate = 44100;
constexpr double kPeak = 0.8;

// Note 69 is 440 Hz and twelve semitones double the frequency, so note 45, two octaves lower,
// gives 110 Hz.
double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// White noise from a fixed seed: the same sound on every build.
class Noise {
public:
    double next() {
        // Relies on unsigned arithmetic wrapping around, which is well defined, unlike signed
        // overflow.
        _state = _state * 1664525u + 1013904223u;
        // Drops the low eight bits, the least random ones of such a generator, and maps the
        // remaining 24 to the range from −1 up to, but not including, 1.
        return (_state >> 8) / double(1 << 24) * 2 - 1;
    }

private:
    unsigned _state = 12345;
};

// Renders `seconds` of a signal given as a function of time and running phase.
std::vector<double> render(double seconds, const std::function<double(double t)>& signal) {
    std::vector<double> out(std::size_t(seconds * kRate));
    // Calls the signal once per sample in rising time order. The effects depend on this, because
    // their lambdas advance a phase or a noise state at each call.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = signal(double(i) / kRate);
    return out;
}

PcmSound normalised(const std::vector<double>& signal) {
    double peak = 0;
    for (double v : signal) peak = std::max(peak, std::abs(v));
    PcmSound sound;
    sound.sampleRate = kRate;
    sound.samples.reserve(signal.size());
    // Silence gets gain 0 instead of a division by zero. A peak of 0.5 gets gain 1.6, which puts
    // the loudest sample at 26214.
    double gain = peak > 0 ? kPeak / peak : 0;
    for (double v : signal) sound.samples.push_back(std::int16_t(std::lround(v * gain * 32767)));
    return sound;
}

// A laser "pew": a fast falling sweep.
std::vector<double> fire() {
    double phase = 0;
    Noise noise;
    return render(0.16, [&](double t) {
        double f = 250 + 1500 * std::exp(-t * 18);
        // Adds up the phase sample by sample because the frequency changes; the sine of 2π·f·t
        // with a moving f would sweep at a different rate.
        phase += 2 * M_PI * f / kRate;
        // The second factor rises from 0 within a few milliseconds, so the sound does not start
        // with a click; the first lets it die away.
        double env = std::exp(-t * 20) * (1 - std::exp(-t * 900));
        return env * (0.7 * std::tanh(3 * std::sin(phase)) + 0.08 * noise.next());
    });
}

// A springy rising sweep.
std::vector<double> jump() {
    const double length = 0.28;
    double phase = 0;
    return render(length, [&](double t) {
        double f = 280 + 700 * std::pow(t / length, 0.7);
        phase += 2 * M_PI * f / kRate;
        // t stays below length, which keeps the base positive; a negative base with exponent 1.5
        // would give NaN. The envelope falls to zero towards the end, so there is no closing
        // click.
        double env = (1 - std::exp(-t * 600)) * std::pow(1 - t / length, 1.5);
        return env * (0.7 * std::sin(phase) + 0.3 * std::tanh(4 * std::sin(phase)));
    });
}

// A sad falling wail with vibrato and tremolo.
std::vector<double> die() {
    const double length = 0.95;
    double phase = 0;
    return render(length, [&](double t) {
        // The last factor is the vibrato: the pitch sways by 3 % six times a second around the
        // falling base.
        double f = 520 * std::exp(-t * 1.7) * (1 + 0.03 * std::sin(2 * M_PI * 6 * t));
        phase += 2 * M_PI * f / kRate;
        // A sawtooth from −1 to 1 locked to the same phase as the sine: a quarter turn gives 0.5,
        // and at half a turn it jumps to −1.
        double saw = 2 * (phase / (2 * M_PI) - std::floor(phase / (2 * M_PI) + 0.5));
        double env = (1 - std::exp(-t * 300)) * (1 - t / length) * (0.75 + 0.25 * std::sin(2 * M_PI * 5 * t));
        return env * (0.6 * std::sin(phase) + 0.25 * saw);
    });
}

// A crunchy blast: filtered noise over a low thump.
std::vector<double> destroy() {
    Noise noise;
    double low = 0;
    return render(0.45, [&](double t) {
        double cutoff = 0.05 + 0.5 * std::exp(-t * 12);
        // A one-pole low-pass: low moves part of the way to each new noise value. That part
        // shrinks from 0.55 towards 0.05, so the blast grows duller as it fades.
        low += cutoff * (noise.next() - low);
        // The pitch is the derivative of (70 − 30t)·t, that is 70 − 60t: it falls from 70 Hz to
        // about 43 Hz at the end.
        double thump = std::sin(2 * M_PI * (70 - 30 * t) * t) * std::exp(-t * 9);
        return std::exp(-t * 7) * (0.7 * low + 0.6 * thump) * (1 - std::exp(-t * 2000));
    });
}

// Eight bars in A minor at 140 beats a minute: melody, bass, kick and hi-hat. The last bar
// resolves to the first, so the tune loops.
std::vector<double> tune() {
    const double beat = 60.0 / 140;
    const double eighth = beat / 2;
    const int bars = 8;
    // Melody in eighths (−1: rest), two bars per line.
    const int melody[] = {
        69, -1, 72, 69, 76, -1, 74, 72, 71, -1, 67, 71, 74, -1, 72, 71, 69, -1, 72, 69, 76, 77,
        76, 74, 72, -1, 71, 67, 69, -1, -1, -1, 77, -1, 76, 74, 72, -1, 74, 76, 79, -1, 76, 74,
        72, 71, 72, -1, 69, 72, 76, 72, 74, 71, 67, 71, 69, -1, 64, -1, 69, -1, -1, -1,
    };
    // Roots of the chords, one per bar: Am F C G, Am F G Am.
    const int bass[] = {45, 41, 48, 43, 45, 41, 43, 45};
    // 8 bars of 4 beats last about 13.7 seconds and hold 64 eighths, the number of entries in
    // melody. A change to bars needs both tables to match.
    const double length = bars * 4 * beat;
    std::vector<double> out(std::size_t(length * kRate), 0.0);
    // Mixes a voice into the buffer by adding, so notes may overlap. Each voice counts time from
    // its own start, and samples beyond the end of the tune are dropped.
    auto add = [&](double start, double dur, const std::function<double(double)>& voice) {
        std::size_t i0 = std::size_t(start * kRate);
        std::size_t n = std::size_t(dur * kRate);
        for (std::size_t i = 0; i < n && i0 + i < out.size(); ++i) out[i0 + i] += voice(double(i) / kRate);
    };
    for (int k = 0; k < int(std::size(melody)); ++k) {
        if (melody[k] < 0) continue;
        double f = noteHz(melody[k]);
        add(k * eighth, eighth * 0.95, [=](double t) {
            // Fades in over 5 ms and out over the last 10 ms, so that neighbouring notes join
            // without clicks.
            double env = std::min(1.0, t * 200) * std::exp(-t * 4) * std::min(1.0, (eighth * 0.95 - t) * 100);
            double x = std::fmod(t * f, 1.0);
            // A pulse that is high for a quarter of the period; −0.33 over the other three
            // quarters keeps its average near zero.
            return 0.22 * env * (x < 0.25 ? 1.0 : -0.33);
        });
    }
    for (int b = 0; b < bars; ++b) {
        for (int q = 0; q < 4; ++q) {
            double start = (b * 4 + q) * beat;
            // The third beat plays the fifth above the root, seven semitones up: 45 becomes 52.
            double f = noteHz(bass[b] + (q == 2 ? 7 : 0));
            add(start, beat * 0.9, [=](double t) {
                double env = std::min(1.0, t * 150) * std::exp(-t * 3) * std::min(1.0, (beat * 0.9 - t) * 80);
                double x = std::fmod(t * f, 1.0);
                // A triangle wave: 1 at x = 0, −1 at x = 0.5 and back to 1.
                return 0.3 * env * (4 * std::abs(x - 0.5) - 1);
            });
            if (q % 2 == 0)
                add(start, 0.18, [](double t) {
                    return 0.5 * std::sin(2 * M_PI * (110 - 200 * t) * t) * std::exp(-t * 22);
                });
            // Falls halfway between beats. Each hit owns a fresh Noise, so all hits sound alike;
            // the lambda is mutable because next() changes that state.
            add(start + eighth, 0.05,
                [noise = Noise()](double t) mutable { return 0.07 * noise.next() * std::exp(-t * 80); });
        }
    }
    return out;
}

// Lowest byte first, as WAV requires, by shifting, so the byte order of the machine does not
// matter.
void putU32(std::ofstream& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.put(char((v >> (8 * k)) & 0xFF));
}

void putU16(std::ofstream& out, std::uint16_t v) {
    out.put(char(v & 0xFF));
    out.put(char(v >> 8));
}

} // namespace

PcmSound synthesize(const std::string& recipe) {
    if (recipe == "fire") return normalised(fire());
    if (recipe == "jump") return normalised(jump());
    if (recipe == "die") return normalised(die());
    if (recipe == "destroy") return normalised(destroy());
    if (recipe == "tune") return normalised(tune());
    throw std::runtime_error("unknown sound recipe \"" + recipe + "\"");
}

void writeWav(const std::string& path, const PcmSound& sound) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    putU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, std::uint32_t(sound.sampleRate));
    // Bytes per second, at two bytes a sample: 88200 for a rate of 44100. The next two fields are
    // bytes per sample frame and bits per sample.
    putU32(out, std::uint32_t(sound.sampleRate * 2));
    putU16(out, 2);
    putU16(out, 16);
    out.write("data", 4);
    putU32(out, dataBytes);
    for (std::int16_t s : sound.samples) putU16(out, std::uint16_t(s));
    // Stream errors persist, so this one check also catches a file that could not be opened.
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace assetgen
