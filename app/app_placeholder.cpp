// The application layer: the headless runner and the window loop.
namespace app {}
