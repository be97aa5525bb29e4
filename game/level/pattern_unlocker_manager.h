#pragma once
// A marker component of the level content; it has no behaviour.

#include "engine/core/engine.h"

class PatternUnlockerManager : public engine::Component {};
