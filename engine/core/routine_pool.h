#pragma once
// Where the scheduler keeps started routines: one small slot a routine, in chunks that never
// move, so a routine's frame can point at its slot and the frame loop reads the slots of the
// waiting routines in order instead of chasing a separately allocated state per routine. An id
// carries its slot's generation: a routine that ends gives its slot back with the generation
// bumped, and ids of it left in a wait list or a handle then read as ended.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame };

struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
};

// What the frame loop reads for every waiting routine, and all the awaiters write: 16 bytes, so
// four share a cache line. The wake time of a Seconds wait sits beside it in its chunk.
struct RoutineSlot {
    std::coroutine_handle<> resume;  // the innermost frame to resume at the next wake-up
    uint32_t generation = 0;
    WaitKind wait = WaitKind::None;
    bool running = false;  // inside its resume: an ending routine is given back when it returns
    bool ended = true;     // finished or stopped (a free slot reads ended too)
};
static_assert(sizeof(RoutineSlot) == 16);
static_assert(alignof(RoutineSlot) > 1, "a routine frame tags its link to a parent in the low bit");

class RoutinePool {
    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunkMask = kChunkSize - 1;
    // Aligned to a power of two past its size, so a slot finds its chunk from its own address.
    struct alignas(32768) Chunk {
        RoutineSlot slots[kChunkSize];
        double wakeAt[kChunkSize];  // game time of a Seconds wait (its length until filed)
    };
    static_assert(sizeof(Chunk) <= alignof(Chunk));

public:
    RoutinePool() = default;
    RoutinePool(const RoutinePool&) = delete;
    RoutinePool& operator=(const RoutinePool&) = delete;

    // A slot for a new routine whose top-level frame is `top`; it starts at its first line.
    [[nodiscard]] uint32_t add(std::coroutine_handle<> top) {
        uint32_t i;
        if (free_.empty()) {
            i = static_cast<uint32_t>(tops_.size());
            if ((i & kChunkMask) == 0) chunks_.push_back(std::make_unique<Chunk>());
            tops_.emplace_back();
        } else {
            i = free_.back();
            free_.pop_back();
        }
        RoutineSlot& s = slot(i);
        s.resume = top;
        s.wait = WaitKind::None;
        s.running = false;
        s.ended = false;
        tops_[i] = top;
        return i;
    }

    [[nodiscard]] RoutineSlot& slot(uint32_t index) { return chunks_[index >> kChunkBits]->slots[index & kChunkMask]; }
    [[nodiscard]] const RoutineSlot& slot(uint32_t index) const {
        return chunks_[index >> kChunkBits]->slots[index & kChunkMask];
    }
    [[nodiscard]] static double& wakeAt(RoutineSlot& s) {
        auto* chunk =
            reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(&s) & ~std::uintptr_t{alignof(Chunk) - 1});
        return chunk->wakeAt[&s - chunk->slots];
    }
    [[nodiscard]] uint32_t size() const { return static_cast<uint32_t>(tops_.size()); }
    [[nodiscard]] RoutineId id(uint32_t index) const { return {index, slot(index).generation}; }
    [[nodiscard]] bool alive(RoutineId id) const {
        if (id.index >= size()) return false;
        const RoutineSlot& s = slot(id.index);
        return s.generation == id.generation && !s.ended;
    }

    // Gives the slot back and destroys the routine's frames (their destructors may start routines,
    // so this is the last thing that touches the slot).
    void release(uint32_t index) {
        RoutineSlot& s = slot(index);
        s.ended = true;
        s.running = false;
        s.resume = {};
        ++s.generation;
        auto top = std::exchange(tops_[index], {});
        free_.push_back(index);
        if (top) top.destroy();
    }

private:
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::coroutine_handle<>> tops_;  // the top-level frame of each slot's routine
    std::vector<uint32_t> free_;
};

}  // namespace engine::detail
