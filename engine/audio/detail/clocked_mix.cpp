#include "engine/audio/detail/clocked_mix.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace engine::detail {

ClockedMix::ClockedMix(int rate, int channels, const std::string& file)
    : rate_(rate), frameBytes_(2 * channels), out_(std::fopen(file.c_str(), "wb")) {
    Mix_SetPostMix(&ClockedMix::postMix, this);
}

ClockedMix::~ClockedMix() {
    {
        std::unique_lock lock(mutex_);
        // The game has stopped: let the file reach its last time. The wait is bounded in case the
        // device has stalled; it is no measure of anything.
        const double last = reached_;
        reached_ = std::numeric_limits<double>::infinity();
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(30),
                          [&] { return static_cast<double>(mixed_) >= last * rate_ || released_; });
        released_ = true;
        changed_.notify_all();
    }
    Mix_SetPostMix(nullptr, nullptr);
    if (out_) std::fclose(out_);
}

void ClockedMix::queue(Command c) {
    std::lock_guard lock(mutex_);
    commands_.push_back(c);
}

void ClockedMix::play(double at, int channel, Mix_Chunk* chunk, int loops) {
    queue({Command::Kind::Play, at, channel, chunk, loops});
}
void ClockedMix::halt(double at, int channel) { queue({Command::Kind::Halt, at, channel, nullptr, 0}); }
void ClockedMix::volume(double at, int channel, int volume) {
    queue({Command::Kind::Volume, at, channel, nullptr, volume});
}

void ClockedMix::allocateChannels(int count) { queue({Command::Kind::Allocate, 0.0, -1, nullptr, count}); }

void ClockedMix::reached(double time) {
    std::lock_guard lock(mutex_);
    reached_ = std::max(reached_, time);
    changed_.notify_all();
}

// On the audio thread, after a buffer is mixed and before the next one is: SDL_mixer holds its
// lock here, and the game thread never takes it while the mix is clocked.
void ClockedMix::postMix(void* self, Uint8* stream, int len) {
    auto& mix = *static_cast<ClockedMix*>(self);
    std::vector<Command> due;
    {
        std::unique_lock lock(mix.mutex_);
        // Once the game has stopped (released), nothing more is recorded.
        if (mix.out_ && !mix.released_) std::fwrite(stream, 1, static_cast<size_t>(len), mix.out_);
        mix.mixed_ += len / mix.frameBytes_;
        const double next = static_cast<double>(mix.mixed_) / mix.rate_;  // where the next buffer starts
        mix.changed_.notify_all();
        mix.changed_.wait(lock, [&] { return mix.reached_ > next || mix.released_; });
        auto split = std::stable_partition(mix.commands_.begin(), mix.commands_.end(),
                                           [&](const Command& c) { return c.at <= next || mix.released_; });
        due.assign(mix.commands_.begin(), split);
        mix.commands_.erase(mix.commands_.begin(), split);
    }
    for (const Command& c : due) {
        switch (c.kind) {
            case Command::Kind::Play:
                Mix_PlayChannel(c.channel, c.chunk, c.value);
                break;
            case Command::Kind::Halt:
                Mix_HaltChannel(c.channel);
                break;
            case Command::Kind::Volume:
                Mix_Volume(c.channel, c.value);
                break;
            case Command::Kind::Allocate:
                Mix_AllocateChannels(c.value);
                break;
        }
    }
}

}  // namespace engine::detail
