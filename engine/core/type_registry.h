#pragma once
// The registry of component types: a name, a factory, the fields that scene files and the runner
// address by name, and the operations that can be called by name (scheduled calls, animation
// events, the runner's `call`). A type describes its own fields and operations in a static member
// `describe`, declared in its class (so private fields need no friend) and defined beside its code:
//
//   class Spinner : public engine::Component {
//   public:
//       static void describe(engine::TypeBuilder<Spinner>& t);
//       ...
//   };
//   void Spinner::describe(engine::TypeBuilder<Spinner>& t) {
//       t.field("speed", &Spinner::speed).op("Reverse", &Spinner::Reverse);
//   }
//
// and the register list names it once: registry.add<Spinner>("Spinner");

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine {

struct ComponentField {
    FieldInfo info;
    void* (*cast)(Component&);  // to the declaring class
    const void* (*castConst)(const Component&);
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&, std::string_view)> call;
    bool takesText = false;  // the operation reads the text it is called with
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::shared_ptr<Component>()> create;
    std::vector<ComponentField> fields;
    std::vector<OperationInfo> operations;

    [[nodiscard]] const ComponentField* field(std::string_view name) const;
    [[nodiscard]] const OperationInfo* operation(std::string_view name) const;
    // This type or one it inherits from.
    [[nodiscard]] bool is(const TypeInfo& other) const;
    // This type or one it inherits from is registered under `typeName`.
    [[nodiscard]] bool is(std::string_view typeName) const;
};

class TypeRegistry;

template <class C>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    template <class V, class D>
    requires std::is_base_of_v<D, C> TypeBuilder& field(std::string name, V D::*member) {
        ComponentField f{
            makeFieldInfo<D, V>(std::move(name), member),
            [](Component& c) -> void* { return static_cast<D*>(static_cast<C*>(&c)); },
            [](const Component& c) -> const void* { return static_cast<const D*>(static_cast<const C*>(&c)); }};
        replaceOrAdd(info_.fields, std::move(f), [](auto& e) -> const std::string& { return e.info.name; });
        return *this;
    }

    template <class D>
    requires std::is_base_of_v<D, C> TypeBuilder& op(std::string name, void (D::*method)()) {
        OperationInfo o{name, [method](Component& c, std::string_view) { (static_cast<C&>(c).*method)(); }};
        replaceOrAdd(info_.operations, std::move(o), [](auto& e) -> const std::string& { return e.name; });
        return *this;
    }
    template <class D, class Arg>
    requires std::is_base_of_v<D, C> && std::is_constructible_v<std::decay_t<Arg>, std::string_view> TypeBuilder& op(
        std::string name, void (D::*method)(Arg)) {
        OperationInfo o{
            name,
            [method](Component& c, std::string_view arg) { (static_cast<C&>(c).*method)(std::decay_t<Arg>(arg)); },
            true};
        replaceOrAdd(info_.operations, std::move(o), [](auto& e) -> const std::string& { return e.name; });
        return *this;
    }

    // Takes over the fields and operations of a registered base type.
    template <class B>
    requires std::is_base_of_v<B, C> TypeBuilder& inherits();

private:
    template <class Vec, class Elem, class Key>
    static void replaceOrAdd(Vec& v, Elem e, Key key) {
        for (auto& x : v) {
            if (key(x) == key(e)) {
                x = std::move(e);
                return;
            }
        }
        v.push_back(std::move(e));
    }
    TypeRegistry& registry_;
    TypeInfo& info_;
};

class TypeRegistry {
public:
    template <class C>
    requires std::is_base_of_v<Component, C> TypeBuilder<C> add(std::string name) {
        TypeInfo& info = entry(name, typeid(C));
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<C>()); };
        }
        TypeBuilder<C> builder(*this, info);
        if constexpr (requires { C::describe(builder); }) C::describe(builder);
        return builder;
    }

    [[nodiscard]] const TypeInfo* find(std::string_view name) const;
    [[nodiscard]] const TypeInfo* find(std::type_index type) const;
    template <class C>
    [[nodiscard]] const TypeInfo* of() const {
        return find(std::type_index(typeid(C)));
    }
    [[nodiscard]] std::vector<std::string> names() const;
    // Every type, in the order of registration.
    [[nodiscard]] std::vector<const TypeInfo*> all() const;

private:
    TypeInfo& entry(const std::string& name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class C>
template <class B>
requires std::is_base_of_v<B, C> TypeBuilder<C>
&TypeBuilder<C>::inherits() {
    const TypeInfo* base = registry_.template of<B>();
    if (!base) return *this;
    info_.base = base;
    for (const auto& f : base->fields) {
        // Re-cast through C so multiple inheritance adjusts the pointer correctly.
        ComponentField copy = f;
        replaceOrAdd(info_.fields, std::move(copy), [](auto& e) -> const std::string& { return e.info.name; });
    }
    for (const auto& o : base->operations)
        replaceOrAdd(info_.operations, o, [](auto& e) -> const std::string& { return e.name; });
    return *this;
}

}  // namespace engine
