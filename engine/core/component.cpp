/*
 * Forwards a component's requests to the engine that owns its object: enabling to the world,
 * routines and delayed calls to the scheduler, messages to the log. The engine is reached through
 * the object, so most of these calls need a component that is already attached.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace engine {

Transform& Component::transform() const { return life_.object->transform(); }

Engine& Component::engine() const { return life_.object->engine(); }

std::string Component::typeName() const {
    // Without a registered type the label comes from the C++ type; the registry is passed only
    // when there is an object to reach it through.
    return life_.type ? life_.type->name : detail::typeLabel(life_.object ? &engine().types() : nullptr, typeid(*this));
}

void Component::setEnabled(bool enabled) {
    if (life_.object)
        engine().world().setEnabled(*this, enabled);
    else
        life_.enabled = enabled;  // not on an object yet
}

bool Component::isActiveAndEnabled() const {
    return life_.enabled && life_.object && life_.object->activeInScene() && !life_.removed;
}

RoutineRef Component::StartRoutine(Routine routine) {
    // The enabled flag is not tested, so a disabled component on an active object can still start
    // routines.
    if (!life_.object->activeInScene() || life_.removed) {
        LogError("Routine: cannot start a routine on '" + life_.object->name() + "', which is inactive");
        return {};
    }
    return engine().scheduler().start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineRef& routine) { engine().scheduler().stop(routine); }

void Component::StopAllRoutines() { engine().scheduler().stopAll(*this); }

void Component::Invoke(std::string_view operation, float delay) {
    // The name is checked now, so a misspelt operation is reported at the call and not after the
    // delay.
    if (!life_.type || !life_.type->operation(operation)) {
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
    // Unlike Invoke, an unknown operation is not logged; the caller learns of it from the result.
    const OperationInfo* op = life_.type ? life_.type->operation(operation) : nullptr;
    if (!op) return false;
    op->call(*this, argument);
    return true;
}

void Component::LogInfo(std::string_view text) const { engine().log().info(text); }

void Component::LogError(std::string_view text) const { engine().log().error(text); }

}  // namespace engine
