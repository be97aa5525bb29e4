#pragma once
// Multicast events: subscribe returns a token, unsubscribe takes it back. Raising runs the handlers
// in subscription order over the list as it stood when raised, so handlers may subscribe or
// unsubscribe (themselves or others) safely; raising an empty event does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] EventToken subscribe(Handler handler) {
        const EventToken token = ++lastToken_;
        handlers_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }

    // Returns false when the token is not subscribed (already removed, or never was).
    bool unsubscribe(EventToken token) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if ((*it)->token == token) {
                handlers_.erase(it);
                return true;
            }
        }
        return false;
    }

    void raise(Args... args) const {
        if (handlers_.empty()) return;
        const auto snapshot = handlers_;  // shared entries: the handlers stay alive while they run
        for (const auto& entry : snapshot) entry->handler(args...);
    }

    [[nodiscard]] size_t count() const { return handlers_.size(); }
    [[nodiscard]] bool empty() const { return handlers_.empty(); }
    void clear() { handlers_.clear(); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    std::vector<std::shared_ptr<Entry>> handlers_;
    EventToken lastToken_ = 0;
};

}  // namespace engine
