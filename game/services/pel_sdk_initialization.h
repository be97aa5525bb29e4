#pragma once
// A component without fields or behaviour; scenes may carry it where the services start.

#include "engine/core/component.h"

class PELSDKInitialization : public engine::Component {};
