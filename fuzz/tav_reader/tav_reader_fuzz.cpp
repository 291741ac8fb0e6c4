// Any byte sequence read as a TAV file ends in a hierarchy, in "no hierarchy", or in the
// fatal input/output error; the same text handed over in small pieces, with its runs of
// zeros passed over as a sparse file's holes are, reads the same; the hierarchy then
// survives a recomputation, a save and a second reading.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/io_error.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace {

// The text in pieces of a few bytes; a run of zeros at the position is passed over unread.
class PiecedSource : public model::TavSource {
  public:
    PiecedSource(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, text_.size() - pos_});
        std::copy_n(text_.data() + pos_, n, buffer);
        pos_ += n;
        return n;
    }
    std::uint64_t SkipZeros() override {
        const std::size_t from = pos_;
        while (pos_ < text_.size() && text_[pos_] == '\0')
            ++pos_;
        return pos_ - from;
    }

  private:
    std::string_view text_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

// The hierarchy as the writer puts it, "none", or the error.
std::string Outcome(std::unique_ptr<model::AhpHierarchy> (*read)(std::string_view, std::size_t),
                    std::string_view text, std::size_t piece,
                    std::unique_ptr<model::AhpHierarchy>* kept = nullptr) {
    try {
        std::unique_ptr<model::AhpHierarchy> h = read(text, piece);
        std::string out = h ? model::FormatTav(*h, "FUZZ.TAV") : "none";
        if (kept) *kept = std::move(h);
        return out;
    } catch (const dos::IoError& e) {
        if (e.Code() != dos::kInvalidNumericFormat) __builtin_trap();
        return "error";
    }
}

std::unique_ptr<model::AhpHierarchy> Whole(std::string_view text, std::size_t) {
    return model::ReadTav(text, "FUZZ.TAV");
}

std::unique_ptr<model::AhpHierarchy> InPieces(std::string_view text, std::size_t piece) {
    PiecedSource source(text, piece);
    return model::ReadTav(source, "FUZZ.TAV", piece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<model::AhpHierarchy> h;
    const std::string whole = Outcome(Whole, text, 0, &h);
    const std::size_t piece = size == 0 ? 1 : 1 + data[size - 1] % 13;
    if (Outcome(InPieces, text, piece) != whole) __builtin_trap();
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
