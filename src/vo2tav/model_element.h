#pragma once
// The records the converter fills from the members' model files: one element of the
// hierarchy and the model with its grid of element positions.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vo2tav {

inline constexpr int kGridRows = 20;
inline constexpr int kGridColumns = 50;
inline constexpr int kMaxConnections = 30;
inline constexpr int kMaxPairs = kMaxConnections * (kMaxConnections - 1) / 2;  // 435
inline constexpr int kMaxAttributes = 30;

inline constexpr std::size_t kNameLength = 8;
inline constexpr std::size_t kDescriptionLength = 40;
inline constexpr std::size_t kModelNameLength = 40;
inline constexpr std::size_t kValfnAttributeLength = 10;
inline constexpr std::size_t kCurrentNameLength = 10;

enum class WeightingMode : std::int16_t {
    kPairwise = 0,
    kUndefined = 2,
    kValueFunction = 3,
    kDirect = 5,
};

enum class ConversionMode : std::int16_t { kNoconv = 0, kAhpVal = 1, kValnorm = 2 };

// Slot of the pair (a, b), a < b, 1-based positions in the connection list; the slots
// run column by column: (1,2), (1,3), (2,3), (1,4), ...
inline int PairSlot(int a, int b) {
    return (b - 1) * (b - 2) / 2 + (a - 1);
}
inline int PairCount(int n) {
    return n * (n - 1) / 2;
}

struct ModelElement {
    std::string name;
    std::string description;
    int row = 0;
    int column = 0;
    int connectionCount = 0;
    // Positions as read; the first member's are range-checked, so they fit the grid.
    std::array<int, kMaxConnections> connectionRows{};
    std::array<int, kMaxConnections> connectionColumns{};
    std::array<float, kMaxAttributes> attributeValues{};
    std::array<float, kMaxConnections> directWeights{};
    // Bounds of w_a / w_b for each pair slot.
    std::array<float, kMaxPairs> lower{};
    std::array<float, kMaxPairs> upper{};
    WeightingMode mode = WeightingMode::kUndefined;
    std::uint8_t valfnDirection = 0;  // 0 up, 1 down, 2 up-down, 3 down-up
    std::uint8_t valfnShape = 1;      // 0 smooth-y, 1 smooth-x, 2 linear-y, 3 linear-x
    std::uint8_t valfnPoints = 0;     // 0 one point, 1 three points
    std::array<float, 7> valfnNumbers{0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    std::string valfnAttribute;
    int attributeCount = 0;
    std::array<std::string, kMaxAttributes> attributeNames;

    bool ConnectsTo(int r, int c) const {
        for (int k = 0; k < connectionCount; ++k)
            if (connectionRows[k] == r && connectionColumns[k] == c) return true;
        return false;
    }
};

// One run's model: filled from the first member, merged into by the later ones.
struct ConverterModel {
    std::string modelName;
    ConversionMode conversionMode = ConversionMode::kNoconv;
    std::array<std::unique_ptr<ModelElement>, kGridRows * kGridColumns> grid;
    // The record every later member's elements are parsed into, reused throughout.
    std::unique_ptr<ModelElement> scratch;

    // Failure reports of the run: the last element name read and the last failure text.
    std::string currentElementName;
    std::string statusText;

    // The element at a grid position, or null (also outside the grid).
    ModelElement* At(int row, int column) const {
        if (row < 0 || row >= kGridRows || column < 0 || column >= kGridColumns) return nullptr;
        return grid[static_cast<std::size_t>(row * kGridColumns + column)].get();
    }
    void Place(std::unique_ptr<ModelElement> element) {
        const std::size_t slot =
            static_cast<std::size_t>(element->row * kGridColumns + element->column);
        grid[slot] = std::move(element);
    }
};

}  // namespace vo2tav
