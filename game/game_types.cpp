// Registers the game's component types with the engine's type registry.
namespace game {
void registerGameTypes() {}
}  // namespace game
