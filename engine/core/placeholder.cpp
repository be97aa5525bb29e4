// Engine core; filled in by the core modules.
namespace engine {}
