#pragma once
// The client event bus: listeners register for an event type, and a dispatch reaches every
// listener registered for that type, in registration order. A listener unregisters before it is
// destroyed (the bus holds it by address); one that unregisters during a dispatch is not called
// afterwards in that dispatch, one that registers during it is called from the next one.

#include <vector>

#include "game/services/client_event.h"
#include "game/services/global_object.h"

namespace VelaSDK {

class ClientEventBus final : public GlobalObject<ClientEventBus> {
public:
    void Register(ClientEventType type, IClientEventListener* listener);
    void Unregister(ClientEventType type, IClientEventListener* listener);
    void Dispatch(ClientEventType type, const ClientEventParams& param);

private:
    struct Registration {
        ClientEventType type;
        IClientEventListener* listener;
    };
    [[nodiscard]] bool registered(const Registration& r) const;

    std::vector<Registration> registrations_;
};

}  // namespace VelaSDK
