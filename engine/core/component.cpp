#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

std::string Component::typeName() const {
    return type_ ? type_->name : detail::typeLabel(object_ ? &engine().types() : nullptr, typeid(*this));
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->inScene_ || !object_->activeInScene_ || removed_) return;
    if (enabled)
        engine().enableComponent(*this);
    else
        engine().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInScene_ && !removed_; }

RoutineRef Component::StartRoutine(Routine routine) {
    if (!object_->activeInScene_ || removed_) {
        LogError("Routine: cannot start a routine on '" + object_->name() + "', which is inactive");
        return {};
    }
    return engine().scheduler().start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineRef& routine) { engine().scheduler().stop(routine); }

void Component::StopAllRoutines() { engine().scheduler().stopAll(*this); }

void Component::Invoke(std::string_view operation, float delay) {
    if (!type_ || !type_->operation(operation)) {
        LogError("Invoke: " + typeName() + " has no operation '" + std::string(operation) + "'");
        return;
    }
    engine().scheduler().invoke(*this, operation, delay);
}

bool Component::IsInvoking(std::string_view operation) const {
    return engine().scheduler().isInvoking(*this, operation);
}

bool Component::IsInvoking() const { return engine().scheduler().isInvoking(*this); }

void Component::CancelInvoke(std::string_view operation) { engine().scheduler().cancelInvoke(*this, operation); }

void Component::CancelInvoke() { engine().scheduler().cancelInvoke(*this); }

bool Component::CallOperation(std::string_view operation, std::string_view argument) {
    const OperationInfo* op = type_ ? type_->operation(operation) : nullptr;
    if (!op) return false;
    op->call(*this, argument);
    return true;
}

void Component::LogInfo(std::string_view text) const { engine().log().info(text); }

void Component::LogError(std::string_view text) const { engine().log().error(text); }

}  // namespace engine
