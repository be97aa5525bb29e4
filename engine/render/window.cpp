/*
 * Opens an SDL window with an OpenGL context and wraps its events, size, title and buffer swap.
 * Window::open acquires the video subsystem, the window and the context in that order, and Impl
 * releases them in reverse, also when opening stops halfway. The calls act on the context that
 * open made current, so they belong on the thread that opened the window.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/input/sdl_input_source.h"

namespace engine::render {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool closeRequested = false;
    // The context goes before the window it was created for, and the subsystem last. Null checks
    // cover an open that failed between the steps. The final call balances the SDL_InitSubSystem
    // in open.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowDef& def, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("Render: no display: ") + SDL_GetError();
        return nullptr;
    }
    // Created only after the subsystem started, since its destructor shuts that down. From here on
    // each early return cleans up by itself.
    auto impl = std::make_unique<Impl>();
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    impl->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                    def.height, flags);
    if (!impl->window) {
        // The SDL error text is copied before Impl's destructor makes further SDL calls.
        error = std::string("Render: cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("Render: no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // The swap interval belongs to the current context, so this must follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Drains the whole queue even after a quit event, which is also passed on to the input. The close
// request is never reset, so later calls keep returning false.
bool Window::pollEvents(input::SdlInputSource* input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) impl_->closeRequested = true;
        if (input) input->handleEvent(e);
    }
    return !impl_->closeRequested;
}

void Window::present() { SDL_GL_SwapWindow(impl_->window); }

int Window::width() const {
    int w = 0, h = 0;
    // Asks for the drawable area in pixels on each call, because the user can resize the window.
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

std::string Window::title() const { return SDL_GetWindowTitle(impl_->window); }

std::string Window::glVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null when it fails, and building a string from null is undefined, hence
    // the "?".
    return std::string(v ? v : "?") + " on " + (r ? r : "?");
}

}  // namespace engine::render
