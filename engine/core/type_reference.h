#pragma once
// A reference of registered component types, printed by `spellwalk types`: each type with the type
// it inherits from, its fields with their types and default values (as a scene file writes them),
// and the operations that can be called by name.

#include <string>

namespace engine {

class TypeRegistry;

[[nodiscard]] std::string typeReference(const TypeRegistry& types);

}  // namespace engine
