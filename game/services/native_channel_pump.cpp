/*
 * Moves what the native side said into the game. It reaches the channel through the existing
 * back-end, polls it into a local NativeEvents and works through that in a fixed order: log lines,
 * errors, overlays, reports, and quitting last.
 */
#include "game/services/native_channel_pump.h"

#include "engine/app_platform/application.h"
#include "engine/core/engine.h"
#include "game/services/native_ad_overlay.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/native_report.h"
#include "game/services/sdk_interface_android.h"
#include "game/services/sdk_manager.h"

namespace VelaSDK {

void NativeChannelPump::install(engine::Engine& engine) {
    if (!engine.service<NativeChannelPump>()) engine.addService<NativeChannelPump>();
}

void NativeChannelPump::frame(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Input) return;
    // A dynamic_cast of null gives null, so having no back-end and having one of another kind end
    // the same way.
    auto* android = dynamic_cast<SDKInterfaceAndroid*>(SDKManager::existingBackEnd());
    NativeChannel* channel = android ? android->channel() : nullptr;
    if (!channel) return;
    NativeEvents events;
    channel->poll(engine().time().unscaledTime, events);
    for (const std::string& line : events.logLines) engine().log().info("AdSim: " + textForLog(line));
    for (const std::string& error : events.errors) engine().log().error(error);
    // An empty list still counts as a change and hides every panel; only an absent one leaves the
    // overlay as it is.
    if (events.overlays) NativeAdOverlay::of(engine()).show(*events.overlays);
    auto& receiver = NativeCallbackReceiver::Init();
    for (const std::string& report : events.reports) (void)receiver.OnMessage(engine(), report);
    // Comes last so that reports from the same poll are still delivered.
    if (events.quit) engine::Application::of(engine()).Quit();
}

}  // namespace VelaSDK
