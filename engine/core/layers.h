#pragma once
// The named layer table (0..31) and the tag list of a project.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
public:
    LayerTable();
    static constexpr int kCount = 32;

    void setName(int layer, std::string name);
    [[nodiscard]] const std::string& name(int layer) const;
    // The layer of a name, or -1.
    [[nodiscard]] int index(std::string_view name) const;
    // The bit mask of the named layers; unknown names add nothing.
    [[nodiscard]] uint32_t mask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

}  // namespace engine
