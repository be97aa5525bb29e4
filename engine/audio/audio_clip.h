#pragma once
// A sound asset, named by its file under assets/audio/ without the extension: "<name>.wav", or
// "<name>.json" describing a generated tone ({"tone": 440, "seconds": 0.3, "volume": 0.5}) or a
// sound made of layers of waves (engine/audio/sound_synth.h). A clip
// value is only the name; the AudioService loads it on first play. Scene files write it as a
// string (or null for none).

#include <string>

#include "engine/core/field_codec.h"

namespace engine {

struct AudioClip {
    std::string name;
    [[nodiscard]] bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

template <>
struct FieldCodec<AudioClip> {
    static bool read(const json& j, AudioClip& v, const FieldContext&, std::string& err) {
        if (detail::isNull(j)) {
            v = {};
            return true;
        }
        if (!detail::readString(j, v.name, err)) return err = "expected an audio clip name or null", false;
        return true;
    }
    static void write(const AudioClip& v, json& out, const FieldContext&) {
        if (v.empty())
            detail::writeNull(out);
        else
            detail::writeString(out, v.name);
    }
    static void copy(const AudioClip& s, AudioClip& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) { return "audio clip"; }
};

}  // namespace engine
