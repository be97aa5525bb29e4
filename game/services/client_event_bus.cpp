/*
 * Keeps one list of type and listener pairs, each pair at most once, and dispatches from a copy so
 * that handlers may change the list.
 */
#include "game/services/client_event_bus.h"

#include <algorithm>

namespace VelaSDK {

void ClientEventBus::Register(ClientEventType type, IClientEventListener* listener) {
    if (!listener || registered({type, listener})) return;
    registrations_.push_back({type, listener});
}

void ClientEventBus::Unregister(ClientEventType type, IClientEventListener* listener) {
    std::erase_if(registrations_, [&](const Registration& r) { return r.type == type && r.listener == listener; });
}

bool ClientEventBus::registered(const Registration& r) const {
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [&](const Registration& e) { return e.type == r.type && e.listener == r.listener; });
}

void ClientEventBus::Dispatch(ClientEventType type, const ClientEventParams& param) {
    // Registering or unregistering inside a handler could invalidate iterators of the live list.
    // The second check against that list skips listeners that have left it, which may already be
    // destroyed.
    const auto snapshot = registrations_;
    for (const Registration& r : snapshot)
        if (r.type == type && registered(r)) r.listener->OnClientEventHandler(type, param);
}

}  // namespace VelaSDK
