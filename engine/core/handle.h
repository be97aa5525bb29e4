#pragma once
// Weak handles: the scene owns its objects and components; everyone else holds a Ref, which reads
// empty once its target has been removed. Use get() within a frame; never keep the raw pointer.

#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : p_(other.weak()) {}

    // The target, or nullptr once it has been removed.
    [[nodiscard]] T* get() const {
        T* t = p_.lock().get();
        if constexpr (requires { t->removed(); }) {
            if (t && t->removed()) return nullptr;
        }
        return t;
    }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] bool empty() const { return get() == nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { p_.reset(); }

    [[nodiscard]] const std::weak_ptr<T>& weak() const { return p_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.empty(); }

private:
    std::weak_ptr<T> p_;
};

// A handle to a component of a derived type, checked at run time; empty when the type differs.
template <class T, class U>
[[nodiscard]] Ref<T> ref_cast(const Ref<U>& r) {
    return Ref<T>(std::dynamic_pointer_cast<T>(r.weak().lock()));
}

}  // namespace engine
