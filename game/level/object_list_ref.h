#pragma once
// A list of scene objects held by reference: the very list of another component (a platform's
// enemies), read live, so removals there are seen here at once. It reads empty once that
// component is gone. Unbound, it holds a list of its own (as a scene file or a test gives it).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

class ObjectListRef {
public:
    using List = std::vector<engine::Ref<engine::SceneObject>>;

    // Follows `list`, a member of `owner`.
    void bind(engine::Component& owner, const List& list) {
        owner_ = owner.ref<engine::Component>();
        list_ = &list;
        bound_ = true;
    }
    void assign(List own) {
        own_ = std::move(own);
        owner_.reset();
        list_ = nullptr;
        bound_ = false;
    }

    [[nodiscard]] const List& get() const {
        static const List none;
        if (!bound_) return own_;
        return owner_ ? *list_ : none;
    }
    [[nodiscard]] bool empty() const { return get().empty(); }
    [[nodiscard]] size_t size() const { return get().size(); }
    // The first entry whose object still exists, or nullptr.
    [[nodiscard]] engine::SceneObject* first() const {
        for (const auto& r : get())
            if (auto* o = r.get()) return o;
        return nullptr;
    }

private:
    engine::Ref<engine::Component> owner_;
    const List* list_ = nullptr;
    bool bound_ = false;
    List own_;
};

template <>
struct engine::FieldCodec<ObjectListRef> {
    using List = ObjectListRef::List;
    static bool read(const json& j, ObjectListRef& v, const FieldContext& ctx, std::string& err) {
        List list;
        if (!FieldCodec<List>::read(j, list, ctx, err)) return false;
        v.assign(std::move(list));
        return true;
    }
    static void write(const ObjectListRef& v, json& out, const FieldContext& ctx) {
        FieldCodec<List>::write(v.get(), out, ctx);
    }
    static void copy(const ObjectListRef& s, ObjectListRef& d, const CloneMap& map) {
        List list;
        FieldCodec<List>::copy(s.get(), list, map);
        d.assign(std::move(list));
    }
    static std::string label(const TypeRegistry* types) { return FieldCodec<List>::label(types); }
};
