#pragma once
// The client events and their listener contract. Only ShowPagePanel is raised and handled by the
// game itself (page buttons as tabs); the other names are the bus's vocabulary.

#include <any>
#include <cstdint>
#include <vector>

namespace VelaSDK {

enum class ClientEventType : int32_t {
    HiddenIcon = 0,
    OpenIcon = 1,
    OpenSettingPanel = 2,
    OpenRewardVideo = 3,
    OpenInters = 4,
    OpenBigNative = 5,
    OpenBanner = 6,
    HiddenBanner = 7,
    SelectNoVideo = 8,
    SelectVideo = 9,
    HidenBigNative = 10,
    ShowPagePanel = 11,
};

// The values a dispatcher passes with an event, of any kind.
using ClientEventParams = std::vector<std::any>;

class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;
    virtual void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) = 0;
};

}  // namespace VelaSDK
