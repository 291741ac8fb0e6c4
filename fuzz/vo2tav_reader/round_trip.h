#pragma once
// What vo2tav writes for a model must read back in volink's TAV reader as that model
// (support/vo2tav_round_trip.h says what that is). Shared by the member-file targets.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/dos/io_error.h"
#include "support/vo2tav_round_trip.h"
#include "vo2tav/model_element.h"
#include "vo2tav/tav_writer.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/tav_reader.h"

namespace fuzzcheck {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Writes the model and reads it back; traps where the two disagree.
inline void CheckRoundTrip(const vo2tav::ConverterModel& m) {
    std::string text;
    if (!vo2tav::WriteTav(m, text).ok) return;  // a refused model: its message is enough
    // FUZZ_TRACE=1 shows what was written, to follow a found input.
    if (std::getenv("FUZZ_TRACE")) std::fprintf(stderr, "--- written\n%s", text.c_str());
    std::string difference;
    try {
        const std::unique_ptr<model::AhpHierarchy> h = model::ReadTav(text, "VO2TAV.TAV");
        difference = h ? vo2tav::testing::WrittenModelDifference(m, *h) : "no hierarchy read";
    } catch (const dos::IoError& e) {
        // Every number vo2tav writes reads back.
        difference = "error " + std::to_string(e.Code()) + " reading the written text";
    }
    if (difference.empty()) return;
    std::fprintf(stderr, "written model read back differently: %s\n", difference.c_str());
    __builtin_trap();
}

}  // namespace fuzzcheck
