#pragma once
// Process-wide objects that belong to no scene: GlobalObject<T>::Instance() creates the one T on
// first use, calls its Init() and hands it to the global object registry, which keeps every such
// object alive until the registry is cleared. Release() forgets the object; the next Instance()
// makes a fresh one. Game thread only, like everything else.

#include <functional>
#include <memory>
#include <vector>

namespace VelaSDK {

class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};

// Keeps every global object handed to it alive.
class GlobalObjectRegistry {
public:
    static void Add(std::shared_ptr<IGlobalObject> object, std::function<void()> forget);
    // Forgets every object and drops the registry's hold (tests, and each run's fresh start).
    static void Clear();

private:
    struct Entry {
        std::shared_ptr<IGlobalObject> object;
        std::function<void()> forget;  // clears the type's stored instance
    };
    static std::vector<Entry>& entries();
};

template <class T>
class GlobalObject : public IGlobalObject {
public:
    [[nodiscard]] static T& Instance() {
        if (!_instance) {
            auto created = std::make_shared<T>();
            _instance = created.get();
            static_cast<GlobalObject&>(*created).Init();
            GlobalObjectRegistry::Add(std::move(created), [] { _instance = nullptr; });
        }
        return *_instance;
    }

    void Active() override {}
    void Release() override { _instance = nullptr; }

protected:
    GlobalObject() {}
    virtual void Init() {}

    // Owned by the registry; null until the first Instance() and after Release().
    static inline T* _instance = nullptr;
};

}  // namespace VelaSDK
