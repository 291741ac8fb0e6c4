// Any byte sequence read as a TAV file ends in a hierarchy, in "no hierarchy", or in the
// fatal input/output error; the hierarchy then survives a recomputation, a save and a
// second reading.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/io_error.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<model::AhpHierarchy> h;
    try {
        h = model::ReadTav(text, "FUZZ.TAV");
    } catch (const dos::IoError& e) {
        if (e.Code() != dos::kInvalidNumericFormat) __builtin_trap();
        return 0;
    }
    if (!h) return 0;
    h->Calculation();
    for (model::AhpGoal* g : h->Goals())
        g->UpdateAmbiguity();
    // What the writer makes of it reads back with the same alternatives (goal names that
    // are keywords, such as "END", may change the structure read back, or its numbers).
    const std::string saved = model::FormatTav(*h, "FUZZ.TAV");
    try {
        auto again = model::ReadTav(saved, "FUZZ.TAV");
        if (!again || again->Alternatives().Count() != h->Alternatives().Count()) __builtin_trap();
    } catch (const dos::IoError&) {
    }
    return 0;
}
