#pragma once
// Sounds made by code. A recipe is JSON: layers of waves, each with its pitch, envelope and
// filters, mixed into mono 16-bit samples at kSynthRate. Files assets/audio/<name>.json that hold
// "layers" are such recipes; the AudioService renders them on first use.
//
//   {"seconds": 0.9,                       (optional: else the end of the last layer)
//    "layers": [
//      {"wave": "sine",                    sine, triangle, square, saw or noise
//       "start": 0, "seconds": 0.3,        where the layer begins and how long one sound of it lasts
//       "from": 880, "to": 220,            pitch in Hz; "to" sweeps there (exponentially)
//       "notes": [["A4", 0.3], ["-", 0.3], ["C5", 0.6]],   or a melody: note names or Hz, "-" a rest
//       "volume": 0.5,
//       "attack": 0.01, "release": 0.1,    linear fade in and out of each sound, seconds
//       "decay": 6,                        exponential fall, per second (0: none)
//       "vibrato": [6, 0.3],               rate in Hz, depth in semitones
//       "lowpass": 2000, "highpass": [300, 3000],   one-pole filters; a pair sweeps the cut-off
//       "repeat": {"every": 0.1, "times": 5},        the sound again at this interval
//       "seed": 7}]}                       noise: its own deterministic stream
//
// A mix whose peak exceeds full scale is scaled down to fit. Unknown keys and bad values are
// errors that name the layer and the key, so a typo cannot silently change a sound.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kSynthRate = 22050;

// The samples of a recipe; empty with `error` set when the recipe is not valid.
[[nodiscard]] std::vector<int16_t> synthesizeSound(std::string_view recipeJson, std::string& error);

// A RIFF/WAVE file of mono 16-bit samples.
[[nodiscard]] std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, int rate = kSynthRate);

// The frequency of a note name: "A4" is 440 Hz, "C#5", "Bb3"; 0 when it is not a note name.
[[nodiscard]] double noteFrequency(std::string_view name);

}  // namespace engine
