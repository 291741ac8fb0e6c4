// Any bytes as a member file: read them as the first member, then the same bytes again as
// a later member, and write the model as it is and widened; what is written must read back
// in volink's TAV reader as the same model. Also read the bytes as a list file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "round_trip.h"
#include "vo2tav/element_reader.h"
#include "vo2tav/extend_regions.h"
#include "vo2tav/lexer.h"
#include "vo2tav/name_source.h"
#include "vo2tav/status_text.h"
#include "vo2tav/tav_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::Check;
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)vo2tav::ParseListFile(text);

    vo2tav::ToTextMode(text);
    vo2tav::ConverterModel model;
    if (vo2tav::ReadFirstModel(text, model) != vo2tav::kOk) {
        Check(!model.statusText.empty());  // every failure has its text
        return 0;
    }
    fuzzcheck::CheckRoundTrip(model);
    // The same bytes as a later member (they fail only where two elements share a position).
    if (vo2tav::MergeModel(text, model) != vo2tav::kOk) {
        Check(!model.statusText.empty());
        return 0;
    }
    fuzzcheck::CheckRoundTrip(model);
    vo2tav::ExtendRegions(model);
    fuzzcheck::CheckRoundTrip(model);
    return 0;
}
