#pragma once
// Registers the audio component types (AudioSource) with their fields and operations.

namespace engine {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& registry);

}  // namespace engine
