#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Qor::Platform::UI {

// How a stencil test compares, by the numbers materials store ("_StencilComp").
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

// The shader settings a graphic is drawn with: a name and integer properties by name. The UI kit
// reads one of them: StencilComparison ("_StencilComp"). Under a Mask, a graphic whose material
// says NotEqual is drawn only outside the mask; every other graphic (no such property, or any
// other value) only inside it. Materials are values: a copy is a new material with the same
// properties, and graphics share theirs through std::shared_ptr<const Material>.
class Material {
public:
    static constexpr std::string_view StencilComparison = "_StencilComp";

    explicit Material(std::string name) : name(std::move(name)) {}

    // The material graphics use unless given another: "Default UI Material", no properties. One
    // immutable instance.
    static const std::shared_ptr<const Material>& Default();

    const std::string& Name() const noexcept { return name; }
    void SetName(std::string value) { name = std::move(value); }

    bool HasProperty(std::string_view property) const;
    // The property's value; 0 when the material has none.
    int GetInt(std::string_view property) const;
    void SetInt(std::string_view property, int value);

private:
    std::string name;
    std::vector<std::pair<std::string, int>> properties;
};

}  // namespace Qor::Platform::UI
