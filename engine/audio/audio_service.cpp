/*
 * Plays AudioSource components through SDL_mixer and times them by clip length, whether or not a
 * device is open. Play goes to start(), which fetches the clip from the cache (loading a WAV file,
 * a tone or a layered recipe on first use), puts the source in the playing list and, with a
 * device, gives it a mixer channel. frame() then advances each listed source, ends or wraps it,
 * and sends volume changes. With SDL's disk driver, channel commands go through a ClockedMix
 * stamped with unscaled time instead of straight to the mixer, so direct mixer calls must stay out
 * of that path.
 */
#include "engine/audio/audio_service.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/detail/clocked_mix.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace engine {

// Only the settings are listed as fields; position, length and channel are run-time state that the
// service writes.
void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .op("Play", &AudioSource::Play)
        // The name for animation events: on an animated object the Animator answers "Play" too.
        .op("PlaySound", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop);
}

namespace {

// Sound libraries print their own lines to stderr while they probe for a device (eight of them
// where there is no sound card); the one line the service logs says what matters.
class QuietStderr {
public:
    // Keeps a duplicate of the current stderr so the destructor can put it back. If the duplicate
    // fails, stderr is not redirected at all, since nothing could restore it.
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kMixChannels = 32;

// `beforeOpen` runs once the sound system has chosen its driver and before the device opens: a
// file-writing device starts writing the moment it does.
bool openDevice(const std::function<void()>& beforeOpen) {
    // Covers both the subsystem start and the device opening, and ends on return, so the caller's
    // own log line about a failure is not swallowed.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    beforeOpen();
    return Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, 1024) == 0;
}

// One cached sound. The chunk is made at most once per entry, is shared by the sources that play
// it, and is freed by the service's destructor after the channels are halted.
struct ClipData {
    std::vector<uint8_t> wav;  // the whole RIFF file
    double seconds = 0.0;
    Mix_Chunk* chunk = nullptr;  // decoded by the device back-end on first play
};

// Builds the number from the highest byte down, so it does not depend on the machine's byte order:
// the bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
uint32_t readLE(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The length of a RIFF/WAVE file from its format and data chunks; negative when it is not one.
double wavSeconds(const std::vector<uint8_t>& f) {
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
        return -1.0;
    uint32_t byteRate = 0;
    size_t pos = 12;
    // Walks the chunks from byte 12, each with a 4-byte name and a 4-byte size before its body.
    // Chunks other than "fmt " and "data" are stepped over.
    while (pos + 8 <= f.size()) {
        const uint32_t size = readLE(f.data() + pos + 4, 4);
        const uint8_t* body = f.data() + pos + 8;
        if (std::memcmp(f.data() + pos, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= f.size()) {
            byteRate = readLE(body + 8, 4);
        } else if (std::memcmp(f.data() + pos, "data", 4) == 0) {
            // The format chunk has to come before the data, because its byte rate is the divisor
            // here. A zero rate is refused for the same reason.
            if (byteRate == 0) return -1.0;
            // A data chunk that claims more bytes than the file holds counts only for what is
            // there. At 88200 bytes per second, 26460 bytes last 0.3 s.
            const size_t available = std::min<size_t>(size, f.size() - pos - 8);
            return static_cast<double>(available) / byteRate;
        }
        // RIFF pads a chunk of odd size with one byte that its size does not count, so a size of 5
        // moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1u);
    }
    return -1.0;
}

// A sine tone with 5 ms fades, so it starts and ends without a click.
std::vector<uint8_t> toneWav(float hertz, float seconds, float amplitude) {
    // A negative length gives no samples, hence a valid WAV of length 0.
    const auto frames = static_cast<uint32_t>(std::max(0.0f, seconds) * kSynthRate);
    std::vector<int16_t> samples(frames);
    const float fade = 0.005f * kSynthRate;
    for (uint32_t i = 0; i < frames; ++i) {
        // Takes the smallest of full level, fade-in and fade-out. A tone shorter than the two
        // fades together never reaches full level: one of 4 ms peaks in its middle at 2 / 5 = 0.4
        // of the amplitude.
        const float env = std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(frames - i) / fade});
        const float s = std::sin(6.2831853f * hertz * static_cast<float>(i) / kSynthRate) * amplitude * env;
        samples[i] = static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    }
    return wavFile(samples);
}

}  // namespace

// State behind the service. The playing list holds references, not owners, so an entry can outlive
// its source and must be tested before use.
struct AudioService::Impl {
    std::unordered_map<std::string, std::shared_ptr<ClipData>> clips;  // null: failed to load
    std::vector<Ref<AudioSource>> playing;
    bool device = false;            // SDL_mixer is open
    std::vector<bool> channelBusy;  // channels given to sources (a clocked mix chooses them)
    std::unique_ptr<detail::ClockedMix> clocked;
    std::string mixFile;  // the device writes a file: the mix follows game time

    // Returns the lowest channel not handed out, or -1 when all are taken. It is needed only for
    // the clocked mix, whose play command runs later on the audio thread and so cannot report
    // which channel it got.
    int freeChannel() {
        for (size_t i = 0; i < channelBusy.size(); ++i)
            if (!channelBusy[i]) return static_cast<int>(i);
        return -1;
    }

    // Looks in the cache first, then for the .wav, then for the .json. A .wav that opens but
    // cannot be read as one is an error and does not fall back to the .json.
    std::shared_ptr<ClipData> clip(Engine& engine, const std::string& name) {
        if (auto it = clips.find(name); it != clips.end()) return it->second;
        std::shared_ptr<ClipData> data;
        const auto wavPath = engine.assetPath("audio/" + name + ".wav");
        const auto jsonPath = engine.assetPath("audio/" + name + ".json");
        if (std::ifstream in{wavPath, std::ios::binary}) {
            auto d = std::make_shared<ClipData>();
            d->wav.assign(std::istreambuf_iterator<char>(in), {});
            d->seconds = wavSeconds(d->wav);
            if (d->seconds >= 0.0)
                data = d;
            else
                engine.log().error("Audio: " + wavPath.string() + " is not a PCM WAV file");
        } else if (std::ifstream js{jsonPath}) {
            const std::string text{std::istreambuf_iterator<char>(js), {}};
            // Parsing without exceptions turns bad JSON into a value that is not an object, so it
            // ends in the same error as a recipe with neither key. If both keys are present, a
            // numeric "tone" wins.
            auto doc = nlohmann::json::parse(text, nullptr, false);
            std::string error;
            auto d = std::make_shared<ClipData>();
            if (doc.is_object() && doc.contains("tone") && doc["tone"].is_number()) {
                d->wav = toneWav(doc["tone"].get<float>(), doc.value("seconds", 0.3f), doc.value("volume", 0.5f));
            } else if (doc.is_object() && doc.contains("layers")) {
                // Gets the raw text rather than the parsed document, because the synthesizer
                // parses and checks the whole recipe itself.
                const auto samples = synthesizeSound(text, error);
                if (error.empty()) d->wav = wavFile(samples);
            } else {
                error = "needs a number \"tone\" or a list of \"layers\"";
            }
            if (error.empty()) {
                d->seconds = wavSeconds(d->wav);
                data = d;
            } else {
                engine.log().error("Audio: " + jsonPath.string() + ": " + error);
            }
        } else {
            engine.log().error("Audio: clip '" + name + "' not found (" + wavPath.string() + ")");
        }
        // Failures are stored as null too, so a missing clip is looked for and logged once, not at
        // each Play.
        clips[name] = data;
        return data;
    }
};

AudioService::AudioService(Engine& engine) : Service(engine), impl_(std::make_unique<Impl>()) {
    // Without a device the service still works: start() and frame() keep the timing, and the mixer
    // calls are skipped.
    if (engine.config().headless) return;
    const bool open = openDevice([&] {
        if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::string_view(driver) == "disk") {
            // The clocked mix writes the file the driver was given; the driver's own goes nowhere.
            const char* file = std::getenv("SDL_DISKAUDIOFILE");
            impl_->mixFile = file && *file ? file : "sdlaudio.raw";
            impl_->clocked = std::make_unique<detail::ClockedMix>(kDeviceRate, kDeviceChannels, impl_->mixFile);
            setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        }
    });
    // The error text is read before the subsystem is shut down. A clocked mix made for the failed
    // device has no reported time to catch up with, so dropping it does not wait.
    if (!open) {
        engine.log().info(std::string("Audio: no audio device (") + SDL_GetError() + "), the game runs silent");
        impl_->clocked.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    impl_->device = true;
    if (impl_->clocked) {
        // The audio thread may already wait for the game, holding the mixer's lock: the channels
        // are made on its side, before anything plays.
        impl_->clocked->allocateChannels(kMixChannels);
        impl_->channelBusy.assign(kMixChannels, false);
        if (!impl_->clocked->ok()) engine.log().error("Audio: cannot write the mix to " + impl_->mixFile);
        engine.log().info("Audio: recording the mix to " + impl_->mixFile + " (" + std::to_string(kDeviceRate) +
                          " Hz, " + std::to_string(kDeviceChannels) +
                          " channels, 16-bit), in step with the game's unscaled time");
    } else {
        impl_->channelBusy.assign(static_cast<size_t>(Mix_AllocateChannels(kMixChannels)), false);
    }
}

// The clocked mix goes first: its destructor releases an audio thread that may be waiting with the
// mixer's lock held, and the halt below would otherwise block on that lock. Channels are halted
// before their chunks are freed, and the device closes last.
AudioService::~AudioService() {
    if (!impl_->device) return;
    impl_->clocked.reset();
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : impl_->clips)
        if (clip && clip->chunk) Mix_FreeChunk(clip->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioService& AudioService::install(Engine& engine) {
    if (auto* s = engine.service<AudioService>()) return *s;
    return engine.addService<AudioService>();
}

bool AudioService::audible() const { return impl_->device; }

// Reaches sounds already playing at once, instead of at the next frame. Values outside 0..1 are
// clamped.
void AudioService::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (auto& r : impl_->playing)
        if (AudioSource* s = r.get()) refreshVolume(*s);
}

double AudioService::clipLength(const AudioClip& clip) {
    if (clip.empty()) return -1.0;
    auto d = impl_->clip(engine(), clip.name);
    return d ? d->seconds : -1.0;
}

// Puts the tone straight into the cache, which is searched before the files, so it hides an asset
// of the same name and replaces a remembered failure.
void AudioService::addTone(std::string name, float hertz, float seconds, float amplitude) {
    auto d = std::make_shared<ClipData>();
    d->wav = toneWav(hertz, seconds, amplitude);
    d->seconds = wavSeconds(d->wav);
    impl_->clips[std::move(name)] = std::move(d);
}

// Restarts cleanly by stopping first, which gives back the old channel. If there is no clip or it
// cannot be loaded, the source therefore ends up stopped.
void AudioService::start(AudioSource& source) {
    stop(source);
    if (source.clip.empty()) {
        engine().log().error("Audio: '" + source.object().path() + "' has no clip to play");
        return;
    }
    auto d = impl_->clip(engine(), source.clip.name);
    if (!d) return;
    source.playing_ = true;
    source.position_ = 0.0;
    source.length_ = d->seconds;
    // stop() leaves tracked_ set until frame() sweeps the list, so a source stopped and restarted
    // within one frame is not listed twice.
    if (!source.tracked_) {
        source.tracked_ = true;
        impl_->playing.push_back(source.ref<AudioSource>());
    }
    // From here on a failure costs only the sound: the source already counts as playing and will
    // run for its length, as it does without a device.
    if (!impl_->device) return;
    // Decoding waits until a device needs it. The final 1 makes SDL_mixer close the memory stream;
    // the bytes stay with the clip.
    if (!d->chunk) d->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(d->wav.data(), static_cast<int>(d->wav.size())), 1);
    if (!d->chunk) return;
    // SDL_mixer counts extra repeats, so 0 plays once and -1 repeats until halted.
    const int loops = source.loop ? -1 : 0;
    if (impl_->clocked) {
        source.voice_ = impl_->freeChannel();
        if (source.voice_ < 0) return;
        impl_->channelBusy[static_cast<size_t>(source.voice_)] = true;
        impl_->clocked->play(engine().time().unscaledTime, source.voice_, d->chunk, loops);
    } else {
        source.voice_ = Mix_PlayChannel(-1, d->chunk, loops);
    }
    // A real volume lies in 0..1, so -1 forces the next call to send one. Channels keep their
    // volume between sounds, and without this a reused channel could play at the last sound's
    // level.
    source.heard_ = -1.0f;
    refreshVolume(source);
}

// May be called repeatedly, as with OnDisable followed by OnDestroy: with no channel left only the
// flags are written again. The position stays where it was.
void AudioService::stop(AudioSource& source) {
    if (source.voice_ >= 0 && impl_->clocked) {
        impl_->clocked->halt(engine().time().unscaledTime, source.voice_);
        // The channel can be given out again at once, because the halt is already queued and
        // commands with equal or later times are carried out after it.
        impl_->channelBusy[static_cast<size_t>(source.voice_)] = false;
    } else if (source.voice_ >= 0 && impl_->device) {
        Mix_HaltChannel(source.voice_);
    }
    source.voice_ = -1;
    source.playing_ = false;
}

// Sends a volume only when it has changed, so calling it each frame is cheap. Source 0.5 times
// listener 0.5 is 0.25, which becomes 32 on the mixer's scale of 128.
void AudioService::refreshVolume(AudioSource& source) {
    const float heard = std::clamp(source.volume, 0.0f, 1.0f) * listenerVolume_;
    if (heard == source.heard_) return;
    source.heard_ = heard;
    if (source.voice_ < 0 || !impl_->device) return;
    const int volume = static_cast<int>(std::lround(heard * MIX_MAX_VOLUME));
    if (impl_->clocked)
        impl_->clocked->volume(engine().time().unscaledTime, source.voice_, volume);
    else
        Mix_Volume(source.voice_, volume);
}

void AudioService::frame(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Reported at the start of the frame, before this frame's commands: those from earlier frames
    // are queued by now, which is the promise the audio thread waits for.
    if (impl_->clocked) impl_->clocked->reached(engine().time().unscaledTime);
    const double dt = engine().deltaTime();
    // The callback calls stop(), which must not touch the playing list while it is being filtered.
    // Clearing tracked_ on removal lets a later start() list the source again.
    std::erase_if(impl_->playing, [&](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        if (!s) return true;
        if (!s->playing_) {
            s->tracked_ = false;
            return true;
        }
        s->position_ += dt;
        if (s->position_ >= s->length_) {
            // Keeps the overshoot, so a 0.3 s loop at 0.35 s goes on at 0.05 s. A loop of length 0
            // ends like a single sound, since fmod by zero gives no number.
            if (s->loop && s->length_ > 0.0) {
                s->position_ = std::fmod(s->position_, s->length_);
            } else {
                // Pins the position, so time() reads the clip's full length after a natural end,
                // not a little beyond it.
                s->position_ = s->length_;
                stop(*s);
                s->tracked_ = false;
                return true;
            }
        }
        refreshVolume(*s);
        return false;
    });
}

// --- AudioSource and AudioListener ------------------------------------------------------------

namespace {
AudioService* serviceFor(Component& c, bool& reported) {
    auto* s = c.engine().service<AudioService>();
    if (!s && !reported) {
        reported = true;
        c.LogError("Audio: the audio service is not installed");
    }
    return s;
}
}  // namespace

void AudioSource::Play() {
    bool reported = false;
    if (auto* s = serviceFor(*this, reported)) s->start(*this);
}

void AudioSource::Stop() {
    if (auto* s = engine().service<AudioService>()) s->stop(*this);
    // Needed when no service is installed; otherwise stop() has already cleared it.
    playing_ = false;
}

void AudioSource::OnEnable() {
    // An empty clip is skipped here because start() would log it as an error.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// Reading does not install the service, whereas setVolume does, and outside headless runs that
// also tries to open the sound device.
float AudioListener::volume(const Engine& engine) {
    const auto* s = engine.service<AudioService>();
    return s ? s->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(Engine& engine, float volume) { AudioService::install(engine).setListenerVolume(volume); }

}  // namespace engine
