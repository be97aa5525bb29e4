#include "game/services/sdk_interface_no_ad.h"

namespace VelaSDK {

// No video to watch: the reward is earned at once, before the request returns.
void SDKInterfaceNoAd::ShowReward() { Raise(OnRewardVideo, std::string("1")); }

}  // namespace VelaSDK
