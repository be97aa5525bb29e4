/*
 * Turns a JSON recipe into 16-bit mono samples and packs samples into a WAV file in memory.
 * synthesizeSound() first reads and checks every layer, so a bad recipe fails before anything is
 * rendered. It then adds the sounds of all layers and repeats into one buffer of doubles, cuts or
 * pads that to length, lowers it if it is too loud, and rounds. Errors travel as text, and an
 * empty string means success. Noise comes from seeded generators, so a recipe gives the same noise
 * on each run.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>

namespace engine {

namespace {

using json = nlohmann::json;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A filter cut-off, fixed or swept from `from` to `to` (Hz) over each sound.
struct CutOff {
    double from = 0.0;
    double to = 0.0;
    bool on = false;
    // Moves by equal ratios, as pitch is heard: from 200 to 800 Hz, the halfway point is 400. Both
    // ends must be above zero, which readCutOff() checks, and a cut-off that is off must not be
    // asked.
    [[nodiscard]] double at(double u) const { return from * std::pow(to / from, u); }
};

// One stretch of sound in seconds from the start of its layer. The pitch glides from `from` to
// `to`, and equal values hold it steady.
struct Sound {
    double start = 0.0;
    double seconds = 0.0;
    double from = 0.0;  // Hz; 0 for a rest
    double to = 0.0;
};

struct Layer {
    Wave wave = Wave::Sine;
    std::vector<Sound> sounds;  // one sound, or the notes of a melody, before repeats
    double volume = 0.5;
    double attack = 0.005;
    double release = 0.005;
    double decay = 0.0;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // semitones
    CutOff lowpass, highpass;
    double every = 0.0;
    int times = 1;
    uint64_t seed = 1;
    // When the last repeat falls silent. Sounds ending at 0.5 s, repeated 3 times every 0.25 s,
    // end at 0.5 + 0.25 * 2 = 1.0 s; repeats may overlap.
    [[nodiscard]] double end() const {
        double e = 0.0;
        for (const Sound& s : sounds) e = std::max(e, s.start + s.seconds);
        return e + every * (times - 1);
    }
};

// A tiny deterministic noise source, the same on every platform.
struct Noise {
    uint64_t state;
    // Steps a 64-bit state whose overflow wraps by design, then uses the top 53 bits, as many as a
    // double holds exactly. The result is at least -1 and below 1.
    double next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }
};

// On failure `out` may still have been written, so callers must give up rather than go on with the
// value.
bool number(const json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

// Accepts one number or a pair. Zero is refused along with negatives, since a sweep divides by its
// start and raises the ratio to a power.
bool readCutOff(const json& j, CutOff& c) {
    const bool sweep = j.is_array() && j.size() == 2 && number(j[0], c.from) && number(j[1], c.to);
    if (!sweep) {
        if (!number(j, c.from)) return false;
        c.to = c.from;
    }
    c.on = true;
    return c.from > 0.0 && c.to > 0.0;
}

// Fills a layer that already holds its defaults. On failure it sets `error` and returns false
// through the comma operator, and the half-filled layer must be dropped.
bool readLayer(const json& j, Layer& layer, std::string& error) {
    static const std::set<std::string, std::less<>> keys{
        "wave",    "start", "seconds", "from",    "to",       "notes",  "volume", "attack",
        "release", "decay", "vibrato", "lowpass", "highpass", "repeat", "seed",   "comment"};
    if (!j.is_object()) return error = "expected an object", false;
    // Unknown keys are errors, so a misspelt setting is reported instead of silently leaving its
    // default. "comment" is allowed and not used.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.contains(it.key())) return error = "unknown key '" + it.key() + "'", false;
    // A missing key is fine and keeps the value already in `out`; a present one must be a number
    // of at least 0.
    auto num = [&](const char* key, double& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!number(*it, out) || out < 0.0) return error = std::string(key) + ": expected a number >= 0", false;
        return true;
    };
    static const std::pair<const char*, Wave> waves[] = {{"sine", Wave::Sine},
                                                         {"triangle", Wave::Triangle},
                                                         {"square", Wave::Square},
                                                         {"saw", Wave::Saw},
                                                         {"noise", Wave::Noise}};
    const std::string wave = j.value("wave", std::string("sine"));
    const auto w = std::find_if(std::begin(waves), std::end(waves), [&](const auto& p) { return wave == p.first; });
    if (w == std::end(waves)) return error = "unknown wave '" + wave + "'", false;
    layer.wave = w->second;

    // The -1 marks "to" as not given, which is unambiguous because num() refuses negative values.
    // The pitch then stays at "from".
    double start = 0.0, seconds = 0.0, from = 0.0, to = -1.0;
    if (!num("start", start) || !num("seconds", seconds) || !num("from", from) || !num("to", to) ||
        !num("volume", layer.volume) || !num("attack", layer.attack) || !num("release", layer.release) ||
        !num("decay", layer.decay))
        return false;
    // Notes follow each other without gaps from "start". With start 0.1 and lengths 0.2, 0.1 and
    // 0.2 they begin at 0.1, 0.3 and 0.4 s. "seconds", "from" and "to" are still checked but do
    // not shape the melody.
    if (auto it = j.find("notes"); it != j.end()) {
        if (!it->is_array() || it->empty()) return error = "notes: expected a list of [note, seconds]", false;
        double at = start;
        for (const auto& n : *it) {
            double length = 0.0, hz = 0.0;
            if (!n.is_array() || n.size() != 2 || !number(n[1], length) || length <= 0.0)
                return error = "notes: expected [note, seconds] with seconds > 0, got " + n.dump(), false;
            // "-" has no pitch but still takes up its length, which moves the next note back.
            if (n[0].is_string() && n[0].get<std::string>() == "-") {
                hz = 0.0;
            } else if (n[0].is_string()) {
                hz = noteFrequency(n[0].get<std::string>());
                if (hz <= 0.0) return error = "notes: '" + n[0].get<std::string>() + "' is not a note", false;
            } else if (!number(n[0], hz) || hz <= 0.0) {
                return error = "notes: expected a note name, a frequency or \"-\", got " + n[0].dump(), false;
            }
            layer.sounds.push_back({at, length, hz, hz});
            at += length;
        }
    } else {
        if (seconds <= 0.0) return error = "seconds: a layer without notes needs a length", false;
        // Noise needs no pitch, because its samples do not depend on the phase.
        if (layer.wave != Wave::Noise && from <= 0.0) return error = "from: a tone needs a pitch in Hz", false;
        layer.sounds.push_back({start, seconds, from, to >= 0.0 ? to : from});
    }
    if (auto it = j.find("vibrato"); it != j.end()) {
        if (!it->is_array() || it->size() != 2 || !number((*it)[0], layer.vibratoRate) ||
            !number((*it)[1], layer.vibratoDepth))
            return error = "vibrato: expected [rate Hz, depth semitones]", false;
    }
    if (auto it = j.find("lowpass"); it != j.end() && !readCutOff(*it, layer.lowpass))
        return error = "lowpass: expected a cut-off in Hz or [from, to]", false;
    if (auto it = j.find("highpass"); it != j.end() && !readCutOff(*it, layer.highpass))
        return error = "highpass: expected a cut-off in Hz or [from, to]", false;
    if (auto it = j.find("repeat"); it != j.end()) {
        // The keys are tested before they are read, since indexing a const object with a missing
        // key is not allowed. The size test refuses further keys.
        if (!it->is_object() || !it->contains("every") || !it->contains("times") ||
            !number((*it)["every"], layer.every) || !(*it)["times"].is_number_integer() ||
            (*it)["times"].get<int>() < 1 || layer.every < 0.0 || it->size() != 2)
            return error = "repeat: expected {\"every\": seconds, \"times\": count >= 1}", false;
        layer.times = (*it)["times"].get<int>();
    }
    if (auto it = j.find("seed"); it != j.end()) {
        if (!it->is_number_integer()) return error = "seed: expected an integer", false;
        layer.seed = it->get<uint64_t>();
    }
    return true;
}

// Expects a phase from 0 up to but not including 1, and gives values in -1..1. The triangle runs
// from 1 at phase 0 through 0 at 0.25 to -1 at 0.5.
double waveAt(Wave w, double phase, Noise& noise) {
    switch (w) {
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Noise:
            return noise.next();
    }
    return 0.0;
}

// Adds one sound to `out`, growing the buffer as needed, so overlapping sounds and layers sum up.
// The noise source is passed by reference and keeps running, which makes repeated noise sounds
// differ from each other.
void render(const Layer& layer, const Sound& sound, double offset, Noise& noise, std::vector<double>& out) {
    if (sound.from <= 0.0 && layer.wave != Wave::Noise) return;  // a rest
    const auto first = static_cast<size_t>(std::llround((sound.start + offset) * kSynthRate));
    const auto count = static_cast<size_t>(std::llround(sound.seconds * kSynthRate));
    if (out.size() < first + count) out.resize(first + count, 0.0);
    // Phase and filter memory start afresh for each sound, so nothing carries over from the note
    // before.
    double phase = 0.0, low = 0.0, highLow = 0.0;
    // Weight of a one-pole low-pass filter, between 0 and 1: the higher the cut-off, the closer
    // the output follows its input.
    auto smoothing = [](double hz) { return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / kSynthRate); };
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        const double u = t / sound.seconds;
        // The glide uses equal ratios too: 440 to 880 Hz passes about 622 Hz halfway.
        double hz = sound.from > 0.0 && sound.to > 0.0 ? sound.from * std::pow(sound.to / sound.from, u) : 0.0;
        // The depth is in semitones, twelve to a doubling, so a depth of 1 swings the pitch up and
        // down by about 6 percent.
        if (layer.vibratoDepth != 0.0)
            hz *= std::pow(2.0, layer.vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * layer.vibratoRate * t));
        // The phase is summed sample by sample rather than computed from the time, so the wave
        // stays continuous while the pitch changes. Dropping the whole part keeps it in the range
        // waveAt() expects.
        phase += hz / kSynthRate;
        phase -= std::floor(phase);
        double x = waveAt(layer.wave, phase, noise);
        if (layer.lowpass.on) {
            low += smoothing(layer.lowpass.at(u)) * (x - low);
            x = low;
        }
        if (layer.highpass.on) {
            // The high-pass is what remains after its own low-pass is taken away. It works on the
            // output of the first filter, so using both leaves a band.
            highLow += smoothing(layer.highpass.at(u)) * (x - highLow);
            x -= highLow;
        }
        // Decay is a rate per second: at 5, the level has dropped to about 0.37 after 0.2 s, and 0
        // means no decay. Attack and release multiply in, and the tests for zero avoid a division
        // by zero.
        double envelope = std::exp(-layer.decay * t);
        if (layer.attack > 0.0) envelope *= std::min(1.0, t / layer.attack);
        if (layer.release > 0.0) envelope *= std::min(1.0, (sound.seconds - t) / layer.release);
        out[first + i] += layer.volume * envelope * x;
    }
}

}  // namespace

double noteFrequency(std::string_view name) {
    // Semitones above C, because octave numbers change at C, not at A.
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.0;
    int semitone = semitones[name[0] - 'A'];
    size_t at = 1;
    // The second character can only be a sharp or a flat here, since note letters are capitals.
    // "Bb3" becomes 11 - 1 = 10.
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    // An accidental without an octave, such as "A#", is not a note.
    if (at >= name.size()) return 0.0;
    int octave = 0;
    for (; at < name.size(); ++at) {
        if (name[at] < '0' || name[at] > '9') return 0.0;
        octave = octave * 10 + (name[at] - '0');
    }
    // MIDI note numbers, where A4 is 12 * 5 + 9 = 69 and gives exactly 440 Hz. C4 is 60, nine
    // semitones lower, at about 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<int16_t> synthesizeSound(std::string_view recipeJson, std::string& error) {
    error.clear();
    const json doc = json::parse(recipeJson, nullptr, false);
    if (doc.is_discarded()) return error = "not valid JSON", std::vector<int16_t>{};
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
        return error = "a sound needs a list of \"layers\"", std::vector<int16_t>{};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "seconds" && it.key() != "comment")
            return error = "unknown key '" + it.key() + "'", std::vector<int16_t>{};
    std::vector<Layer> layers;
    double end = 0.0;
    for (size_t i = 0; i < doc["layers"].size(); ++i) {
        Layer layer;
        // Each layer gets its own default seed, so two noise layers do not produce the same
        // samples and merely double in level.
        layer.seed = i + 1;
        if (!readLayer(doc["layers"][i], layer, error)) {
            error = "layers[" + std::to_string(i) + "]: " + error;
            return {};
        }
        end = std::max(end, layer.end());
        layers.push_back(std::move(layer));
    }
    // A given length replaces the computed one: shorter cuts the sound off, longer adds silence.
    if (auto it = doc.find("seconds"); it != doc.end()) {
        if (!number(*it, end) || end <= 0.0) return error = "seconds: expected a number > 0", std::vector<int16_t>{};
    }
    std::vector<double> mix;
    for (const Layer& layer : layers) {
        // One generator serves all repeats of a layer, while other layers cannot disturb its
        // sequence.
        Noise noise{layer.seed * 0x9E3779B97F4A7C15ull};
        for (int r = 0; r < layer.times; ++r)
            for (const Sound& s : layer.sounds) render(layer, s, r * layer.every, noise, mix);
    }
    // Sets the final length, which also adds the silence of a closing rest that render() never
    // wrote. The peak is measured after this, so parts cut away do not lower the level.
    mix.resize(static_cast<size_t>(std::llround(end * kSynthRate)), 0.0);
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    // Only ever turns down: a peak of 1.96 gives a gain of 0.5, while a quiet mix keeps its level.
    const double gain = peak > 0.98 ? 0.98 / peak : 1.0;
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
    return samples;
}

std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> out;
    // Writes the low byte first, as WAV requires, whatever the machine's own byte order.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + bytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes. For 4000
    // samples the data is 8000 bytes and this field 8036.
    put(36 + bytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(rate), 4);
    // Bytes per second, two for each mono sample. The length of a clip is later worked out from
    // this field, so it must agree with the sample format.
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(bytes, 4);
    for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace engine
