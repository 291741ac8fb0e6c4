#include "volink/model/tav_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos/io_error.h"
#include "tavformat/keywords.h"

namespace model {

namespace {

using engine::Real;
namespace tav = tavformat;

constexpr std::size_t kMaxLineLength = 255;
// One more than is kept, so that a CR ending a line of 255 characters is still seen.
constexpr std::size_t kLineKept = kMaxLineLength + 1;

// The text as a stream of lines and numbers, held whole (a text in memory) or one piece at
// a time (a source).
class Scanner {
  public:
    Scanner(std::string_view text, const std::string& fileName) : fileName_(fileName) {
        if (auto eof = text.find(tav::kEndOfText); eof != std::string_view::npos)
            text = text.substr(0, eof);
        piece_ = text;
        ended_ = true;
    }

    Scanner(TavSource& source, std::size_t pieceSize, const std::string& fileName)
        : fileName_(fileName), source_(&source), buffer_(std::max<std::size_t>(pieceSize, 1)) {}

    bool AtEnd() { return !Available(); }

    // The rest of the current line (at most 255 characters, without its line end); the
    // position moves to the next line. Empty at the end of the text.
    std::string_view ReadLine() {
        std::string_view line;
        const std::size_t newline = piece_.find('\n', pos_);
        if (pos_ < piece_.size() && newline != std::string_view::npos) {
            // Within the piece: no copy.
            line = piece_.substr(pos_, newline - pos_);
            pos_ = newline + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        } else {
            Consume(true);
            line = line_;
        }
        return line.substr(0, std::min(line.size(), kMaxLineLength));
    }

    void SkipLine() { Consume(false); }

    int ReadInteger() {
        SkipBlanks();
        if (!Available()) return 0;
        bool negative = false;
        if (const char c = piece_[pos_]; c == '+' || c == '-') {
            negative = c == '-';
            ++pos_;
            if (!Available() || IsBlank(piece_[pos_])) Fail();
        }
        long value = 0;
        while (Available() && !IsBlank(piece_[pos_])) {
            const char c = piece_[pos_++];
            if (!IsDigit(c)) Fail();
            value = value * 10 + (c - '0');
            if (value > 32768) Fail();  // beyond a 16-bit integer
        }
        if (negative) value = -value;
        if (value > 32767) Fail();
        return static_cast<int>(value);
    }

    Real ReadReal() {
        SkipBlanks();
        if (!Available()) return 0;
        token_.clear();
        RealSyntax syntax;
        while (Available() && !IsBlank(piece_[pos_])) {
            const char c = piece_[pos_++];
            // A token that can no longer become a number fails at once, so a run of other
            // bytes is never collected.
            if (!syntax.Take(c)) Fail();
            token_ += c;
        }
        if (!syntax.Complete()) Fail();
        errno = 0;
        char* end = nullptr;
        Real value = std::strtod(token_.c_str(), &end);
        // Overflow is an error; a value too small to represent reads as (nearly) zero.
        if (errno == ERANGE && (value > 1 || value < -1)) Fail();
        return value;
    }

  private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // [+-] digits [. digits] | [+-] . digits, then optionally e|E [+-] digits, taken one
    // character at a time.
    class RealSyntax {
      public:
        // False when no continuation of the characters so far is a number.
        bool Take(char c) {
            const bool digit = IsDigit(c);
            const bool sign = c == '+' || c == '-';
            const bool exponent = c == 'e' || c == 'E';
            switch (state_) {
                case kStart:
                    state_ = sign ? kSign : digit ? kWhole : c == '.' ? kBarePoint : kDead;
                    break;
                case kSign:
                    state_ = digit ? kWhole : c == '.' ? kBarePoint : kDead;
                    break;
                case kWhole:
                    state_ = digit ? kWhole : c == '.' ? kPoint : exponent ? kE : kDead;
                    break;
                case kBarePoint:
                    state_ = digit ? kFraction : kDead;
                    break;
                case kPoint:
                case kFraction:
                    state_ = digit ? kFraction : exponent ? kE : kDead;
                    break;
                case kE:
                    state_ = sign ? kESign : digit ? kExponent : kDead;
                    break;
                case kESign:
                case kExponent:
                    state_ = digit ? kExponent : kDead;
                    break;
                case kDead:
                    break;
            }
            return state_ != kDead;
        }
        bool Complete() const {
            return state_ == kWhole || state_ == kPoint || state_ == kFraction ||
                   state_ == kExponent;
        }

      private:
        enum State {
            kStart,
            kSign,
            kWhole,
            kBarePoint,
            kPoint,
            kFraction,
            kE,
            kESign,
            kExponent,
            kDead
        };
        State state_ = kStart;
    };

    // True when a byte stands at the position, reading the next piece when needed.
    bool Available() { return pos_ < piece_.size() || Refill(); }

    bool Refill() {
        piece_ = {};
        pos_ = 0;
        if (ended_) return false;
        const std::size_t n = source_->Read(buffer_.data(), buffer_.size());
        if (n == 0) {
            ended_ = true;
            return false;
        }
        piece_ = std::string_view(buffer_.data(), n);
        if (auto eof = piece_.find(tav::kEndOfText); eof != std::string_view::npos) {
            piece_ = piece_.substr(0, eof);
            ended_ = true;
        }
        return !piece_.empty();
    }

    void SkipBlanks() {
        while (Available() && IsBlank(piece_[pos_]))
            ++pos_;
    }

    // Moves past the current line and its end; with keep, line_ holds its first kLineKept
    // characters, less a CR that ended it (one beyond them is cut off anyway).
    void Consume(bool keep) {
        line_.clear();
        while (Available()) {
            const std::string_view rest = piece_.substr(pos_);
            const std::size_t newline = rest.find('\n');
            if (keep) {
                const std::string_view part = rest.substr(0, newline);
                line_.append(part.substr(0, std::min(kLineKept - line_.size(), part.size())));
            }
            if (newline != std::string_view::npos) {
                pos_ += newline + 1;
                break;
            }
            pos_ = piece_.size();
            // Nothing more of this line is kept: the zeros of a hole hold no line end, so
            // they are passed over rather than read.
            if (source_ && !ended_ && (!keep || line_.size() == kLineKept)) source_->SkipZeros();
        }
        if (keep && !line_.empty() && line_.back() == '\r') line_.pop_back();
    }

    [[noreturn]] void Fail() const { throw dos::IoError(dos::kInvalidNumericFormat, fileName_); }

    const std::string& fileName_;
    TavSource* source_ = nullptr;
    std::vector<char> buffer_;
    std::string_view piece_;
    std::size_t pos_ = 0;
    bool ended_ = false;
    std::string line_;
    std::string token_;
};

class Reader {
  public:
    Reader(std::string_view text, const std::string& fileName) : in_(text, fileName) {}
    Reader(TavSource& source, std::size_t pieceSize, const std::string& fileName)
        : in_(source, pieceSize, fileName) {}

    std::unique_ptr<AhpHierarchy> ReadAll() {
        std::unique_ptr<AhpHierarchy> result;
        while (!in_.AtEnd()) {
            if (in_.ReadLine() != tav::kHierarchy) continue;
            result = ReadHierarchy();
        }
        if (result) result->Calculation();
        return result;
    }

  private:
    // Reads section keywords until "END" or the end of the text.
    template <typename Body>
    void UntilEnd(Body body) {
        while (!in_.AtEnd()) {
            std::string_view line = in_.ReadLine();
            if (line == tav::kListEnd) return;
            body(line);
        }
    }

    std::string_view ReadName() { return CutName(in_.ReadLine()); }

    void ReadPosition(AhpAlternative* element) {
        // Both numbers are read even when element is null, to keep the scanner in step with the
        // text.
        int x = in_.ReadInteger();
        int y = in_.ReadInteger();
        in_.SkipLine();
        if (element) {
            // ReadInteger has already limited the value to -32768..32767, so the cast loses
            // nothing.
            element->X = static_cast<std::int16_t>(x);
            element->Y = static_cast<std::int16_t>(y);
        }
    }

    std::unique_ptr<AhpHierarchy> ReadHierarchy() {
        auto hierarchy = AhpHierarchy::NewHierarchy(ReadName());
        hierarchy->SetOwner(hierarchy.get());
        h_ = hierarchy.get();
        UntilEnd([&](std::string_view keyword) {
            if (keyword == tav::kGoal) {
                ReadGoalBody(*h_->FindOrCreateGoal(ReadName()));
            } else if (keyword == tav::kTopGoal) {
                std::string_view name = ReadName();
                h_->FindOrCreateGoal(name);
                h_->SetTopGoal(name);
            } else if (keyword == tav::kAlternatives) {
                ReadAlternatives();
            }
        });
        return hierarchy;
    }

    void ReadAlternatives() {
        UntilEnd([&](std::string_view line) {
            std::string_view name = CutName(line);
            // A repeated name keeps the position given first.
            if (h_->FindAlternative(name)) {
                in_.SkipLine();  // the entry's position line
                return;
            }
            // A 14th alternative is not kept, but its position line is still read.
            ReadPosition(h_->AddAlternative(name));
        });
    }

    void ReadGoalBody(AhpGoal& goal) {
        ReadPosition(&goal);
        UntilEnd([&](std::string_view keyword) {
            if (keyword == tav::kSupergoals || keyword == tav::kSubgoals) {
                ElementList& list = keyword == tav::kSubgoals ? goal.Subgoals() : goal.Supergoals();
                UntilEnd([&](std::string_view line) {
                    AhpGoal* other = h_->FindOrCreateGoal(CutName(line));
                    if (!list.Contains(other)) list.Append(other);
                });
            } else if (keyword == tav::kConstraints) {
                ReadConstraints(goal);
            }
        });
    }

    void ReadConstraints(AhpGoal& goal) {
        for (;;) {
            int i = in_.ReadInteger();
            Real v = in_.ReadReal();
            int j = in_.ReadInteger();
            // The whole line is consumed before i is tested, so the closing line does not reach
            // the section loop. At the end of the text i reads as 0, which also ends the loop.
            in_.SkipLine();
            if (i <= 0) return;
            // Indices are 1-based; a line with one above kMaxGroup, or with j below 1, is skipped
            // without ending the section.
            if (i <= engine::kMaxGroup && j >= 1 && j <= engine::kMaxGroup)
                goal.Constraints().RecordStated(i, j, v);
        }
    }

    Scanner in_;
    AhpHierarchy* h_ = nullptr;
};

}  // namespace

std::unique_ptr<AhpHierarchy> ReadTav(std::string_view text, const std::string& fileName) {
    return Reader(text, fileName).ReadAll();
}

std::unique_ptr<AhpHierarchy> ReadTav(TavSource& source, const std::string& fileName,
                                      std::size_t pieceSize) {
    return Reader(source, pieceSize, fileName).ReadAll();
}

namespace {

class StreamSource : public TavSource {
  public:
    StreamSource(std::istream& in, const std::string& fileName) : in_(in), fileName_(fileName) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        in_.read(buffer, static_cast<std::streamsize>(size));
        if (in_.bad()) throw dos::IoError(dos::kDiskReadError, fileName_);
        return static_cast<std::size_t>(in_.gcount());
    }

  private:
    std::istream& in_;
    const std::string& fileName_;
};

}  // namespace

std::unique_ptr<AhpHierarchy> ReadTav(std::istream& in, const std::string& fileName) {
    StreamSource source(in, fileName);
    return ReadTav(source, fileName);
}

}  // namespace model
