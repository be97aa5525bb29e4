#pragma once
// A mix written to a file (the sound library's disk driver, SDL_AUDIODRIVER=disk) has no listener
// to keep time: left alone its audio thread runs at its own pace and the file drifts from the game.
// ClockedMix makes such a mix follow the game's unscaled time. The game thread queues every mixer
// command stamped with its time and reports how far it has got; between two buffers the audio
// thread waits until the game has passed the start of the next buffer, then carries out the
// commands due by then. A sound started at time t so begins in the file at the first buffer
// boundary at or after t, however fast either thread runs.
//
// The file is written here, from the buffers the mixer hands over, and the driver's own file is
// discarded: the driver writes silence of its own while the device starts paused, a number of
// buffers that depends on thread timing, which would shift every time in the file.

#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine::detail {

class ClockedMix {
public:
    // Installs the post-mix hook and opens `file` for the mix; made before SDL_mixer opens the
    // device, whose format it is given (16-bit samples). `ok()` tells whether the file opened.
    ClockedMix(int rate, int channels, const std::string& file);
    [[nodiscard]] bool ok() const { return out_ != nullptr; }
    // Lets the file catch up with the last time reported (waiting a bounded while), then removes
    // the hook.
    ~ClockedMix();
    ClockedMix(const ClockedMix&) = delete;
    ClockedMix& operator=(const ClockedMix&) = delete;

    void play(double at, int channel, Mix_Chunk* chunk, int loops);
    void halt(double at, int channel);
    void volume(double at, int channel, int volume);
    // Gives the mixer `count` channels before the first buffer's commands: the game thread must
    // not take the mixer's lock itself once the device runs, since the audio thread holds it
    // while it waits for the game.
    void allocateChannels(int count);
    // Every command stamped before `time` (seconds) has been queued.
    void reached(double time);

private:
    struct Command {
        enum class Kind { Play, Halt, Volume, Allocate } kind;
        double at;
        int channel;
        Mix_Chunk* chunk;
        int value;  // loops, volume or channel count
    };
    static void postMix(void* self, Uint8* stream, int len);
    void queue(Command c);

    const int rate_;
    const int frameBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Command> commands_;
    double reached_ = 0.0;      // game time: commands stamped before it are queued
    int64_t mixed_ = 0;         // frames written to the device so far
    bool released_ = false;     // the audio thread no longer waits
    std::FILE* out_ = nullptr;  // the recorded mix
};

}  // namespace engine::detail
