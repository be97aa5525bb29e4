#include "game/services/native_callback_receiver.h"

#include <memory>

namespace VelaSDK {

namespace {
std::unique_ptr<NativeCallbackReceiver>& stored() {
    static std::unique_ptr<NativeCallbackReceiver> receiver;
    return receiver;
}
}  // namespace

NativeCallbackReceiver& NativeCallbackReceiver::Init() {
    auto& receiver = stored();
    if (!receiver) receiver.reset(new NativeCallbackReceiver());
    return *receiver;
}

void NativeCallbackReceiver::ResetForTests() { stored().reset(); }

}  // namespace VelaSDK
