#pragma once
// One status report of one advertisement, as the services back-end delivers it. A plain record:
// strings start empty, numbers at zero.

#include <cstdint>
#include <string>

namespace VelaSDK {

class AdParams {
public:
    AdParams() {}

    std::string platform;  // where the report comes from ("android" for the native Android side)
    std::string adCode;    // the native side's code of the advertisement; passed through
    int32_t adSource = 0;  // the native side's source number; passed through
    int32_t adType = 0;    // one of the AD_TYPE_ constants
    int32_t adStatus = 0;  // one of the status constants
    std::string msg;       // the report's error text; passed through

    static constexpr int32_t AD_TYPE_UNKNOW = 0;
    static constexpr int32_t AD_TYPE_SPLASH = 1;
    static constexpr int32_t AD_TYPE_BANNER = 2;
    static constexpr int32_t AD_TYPE_INTERSTITIAL = 3;
    static constexpr int32_t AD_TYPE_VIDEO = 4;
    static constexpr int32_t AD_TYPE_NATIVE = 5;
    static constexpr int32_t AD_TYPE_FLOAT_ICON = 6;

    static constexpr int32_t AD_LOAD = 500;
    static constexpr int32_t AD_LOAD_S = 501;
    static constexpr int32_t AD_LOAD_F = 502;
    static constexpr int32_t AD_SHOW = 503;
    static constexpr int32_t AD_SHOW_S = 504;
    static constexpr int32_t AD_SHOW_F = 505;
    static constexpr int32_t AD_CLICK = 506;
    static constexpr int32_t AD_CLOSE = 507;
    static constexpr int32_t AD_HIDE = 508;
    static constexpr int32_t AD_REWARD = 509;
    static constexpr int32_t AD_SKIP = 510;
};

}  // namespace VelaSDK
