#pragma once
// The window's device input, taken for the coming frame before it is stepped so that a recorder
// sees each event at the same point of the frame as the replayed `input` command will be carried
// out: after the frame's script commands, before its sampling. Wraps the device's own source.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/input_event.h"

namespace app {

class RecordingInputSource final : public engine::input::InputSource {
public:
    explicit RecordingInputSource(std::shared_ptr<engine::input::InputSource> device) : device_(std::move(device)) {}

    // Moves the device's events into the next sampling, handing each to `listener` in order.
    void take(const std::function<void(const engine::input::InputEvent&)>& listener) {
        const size_t from = taken_.size();
        device_->drain(taken_);
        for (size_t i = from; i < taken_.size(); ++i) listener(taken_[i]);
    }

    void drain(std::vector<engine::input::InputEvent>& out) override {
        out.insert(out.end(), taken_.begin(), taken_.end());
        taken_.clear();
    }

private:
    std::shared_ptr<engine::input::InputSource> device_;
    std::vector<engine::input::InputEvent> taken_;
};

}  // namespace app
