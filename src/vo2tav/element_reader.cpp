/*
 * Parses the text of one model file by recursive descent and puts it into the run's model. A
 * reader object lives for one file: it takes the scale and the header, then the bracketed elements
 * one by one. For the first file each element becomes a new entry of the model. For a later file
 * each is read into a reused scratch element, checked step by step against the first file's
 * element at the same grid position, and only its comparisons are merged into that element. The
 * first status other than kOk ends the reading.
 */
#include "vo2tav/element_reader.h"

#include <algorithm>
#include <array>
#include <new>

#include "tavformat/keywords.h"
#include "vo2tav/comparison_scale.h"
#include "vo2tav/lexer.h"
#include "vo2tav/merge_checks.h"
#include "vo2tav/status_text.h"

namespace vo2tav {

namespace {

class MemberReader {
  public:
    MemberReader(std::string_view text, ConverterModel& model, bool merging)
        : lexer_(text), model_(model), merging_(merging) {}

    // Gives each failure a status text in one place. A step that knows more, as the version check
    // does, sets its own text first, and that one is kept.
    int Read() {
        int status = ReadHeader();
        if (status == kOk) status = ReadElementList();
        if (status != kOk && model_.statusText.empty())
            model_.statusText = StatusText(status, model_.currentElementName);
        return status;
    }

  private:
    int ReadHeader() {
        // The scale clause is searched for in the whole text, after which the lexer is back at the
        // start for the header. The ratios must be rebuilt from it before the first comp( list is
        // read.
        if (ReadScale(lexer_, scale_) != kOk) return kScaleLoadError;
        ratios_ = RatioTable(scale_);
        if (!lexer_.MatchLiteral("VORAN ")) return kNotModelFile;
        // The version is the next two characters as they stand; an 'M' stays unread, so
        // that a header going straight on with the keyword gives the version MM.
        const int v1 = TakeVersionCharacter();
        const int v2 = TakeVersionCharacter();
        if (!lexer_.MatchLiteral("Model")) return kNotModelFile;
        std::string name;
        if (!lexer_.ReadQuoted(kModelNameLength, name)) return kModelNameError;
        if (!merging_) model_.modelName = name;
        if (!((v1 == '3' && v2 == '+') || (v1 == 'M' && v2 == 'M'))) {
            // Set here because only this place has the two characters to show; Read sees that the
            // text is filled and leaves it.
            model_.statusText = StatusText(kBadVersion, model_.currentElementName, v1, v2);
            return kBadVersion;
        }
        if (lexer_.MatchLiteral("Convmode:")) {
            ConversionMode mode;
            if (lexer_.MatchLiteral("Noconv")) {
                mode = ConversionMode::kNoconv;
            } else if (lexer_.MatchLiteral("AHPVal")) {
                mode = ConversionMode::kAhpVal;
            } else if (lexer_.MatchLiteral("Valnorm")) {
                mode = ConversionMode::kValnorm;
            } else {
                return kConversionModeError;
            }
            // A later member's mode is parsed, and an unknown word still fails, but the first
            // member's mode stands.
            if (!merging_) model_.conversionMode = mode;
        }
        return kOk;
    }

    int TakeVersionCharacter() {
        const int c = lexer_.Peek();
        if (c != 'M') lexer_.Get();
        return c;
    }

    int ReadElementList() {
        if (!lexer_.MatchLiteral("(")) return kSyntaxError;
        // Kept in the model, so it is allocated once and serves the elements of all later members.
        if (merging_ && !model_.scratch) {
            model_.scratch = std::make_unique<ModelElement>();
        }
        while (!lexer_.MatchLiteral(")")) {
            // Tested only between elements: a text that ends inside an element still fails in
            // ReadElement.
            if (lexer_.AtEnd()) break;  // a list cut off by the end of the file is complete
            int status;
            if (merging_) {
                ModelElement& scratch = *model_.scratch;
                // The scratch still holds the previous element. An old connection count would make
                // ReadElement skip an attribute list, and old attributes would mix with the new
                // ones.
                scratch.connectionCount = 0;
                scratch.attributeCount = 0;
                status = ReadElement(scratch);
            } else {
                std::unique_ptr<ModelElement> element(new (std::nothrow) ModelElement());
                if (!element) return kOutOfMemory;
                status = ReadElement(*element);
                // Placed only when read to its end, so a broken element never enters the model.
                if (status == kOk) model_.Place(std::move(element));
            }
            if (status != kOk) return status;
        }
        return kOk;
    }

    // "@" row "," column, blanks allowed before the "@" and before each number.
    bool ReadPoint(long long& row, long long& column) {
        if (!lexer_.MatchLiteral("@")) return false;
        if (!lexer_.ReadInteger(row)) return false;
        if (lexer_.Peek() != ',') return false;
        lexer_.Get();
        return lexer_.ReadInteger(column);
    }

    static bool InGrid(long long row, long long column) {
        return row >= 0 && row < kGridRows && column >= 0 && column < kGridColumns;
    }

    // Reads "[", name, position, description, mode, the optional clauses and "]", in that fixed
    // order. When merging, each check runs as soon as its part is read, so the status returned is
    // that of the earliest difference in the text.
    int ReadElement(ModelElement& e) {
        if (!lexer_.MatchLiteral("[")) return kSyntaxError;
        if (!lexer_.ReadQuoted(kNameLength, e.name)) return kStringExpected;
        model_.currentElementName = e.name.substr(0, kCurrentNameLength);
        // "END" closes every list of the TAV file written from the model, so an element of
        // that name would read back cut short: it is refused as a name.
        if (!tavformat::StorableName(e.name)) return kStringExpected;

        long long row = 0, column = 0;
        if (!ReadPoint(row, column)) return kPointExpected;
        if (!InGrid(row, column)) return kValueOutOfRange;
        e.row = static_cast<int>(row);
        e.column = static_cast<int>(column);
        // Stays null for the first member; the clause readers below use it only when merging_ is
        // set.
        ModelElement* first = nullptr;
        if (merging_) {
            if (int s = FindCounterpart(model_, e.row, e.column, first); s != kOk) return s;
            if (int s = CheckName(*first, e); s != kOk) return s;
        }

        if (!lexer_.ReadQuoted(kDescriptionLength, e.description)) return kStringExpected;

        if (int s = ReadMode(e); s != kOk) return s;
        if (merging_) {
            if (int s = CheckMode(*first, e); s != kOk) return s;
        } else if (e.mode != WeightingMode::kPairwise && e.mode != WeightingMode::kUndefined) {
            return kModeMismatch;
        }

        if (lexer_.MatchLiteral("conn(")) {
            if (int s = ReadConnections(e, first); s != kOk) return s;
            // Each clause may be missing but not moved. A failed try can use up the letters that
            // did match, so it matters that these clauses start with different letters: the next
            // one is still whole.
            if (lexer_.MatchLiteral("dirwg(")) {
                if (int s = ReadDirectWeights(e); s != kOk) return s;
            }
            if (lexer_.MatchLiteral("comp(")) {
                if (int s = ReadComparisons(e, first); s != kOk) return s;
            }
            if (lexer_.MatchLiteral("valfn[")) {
                if (int s = ReadValueFunction(e, first); s != kOk) return s;
            }
        }
        // On an element with connections the keyword is consumed but the list is not read.
        if (lexer_.MatchLiteral("attrib(") && e.connectionCount == 0) {
            if (int s = ReadAttributes(e); s != kOk) return s;
            if (merging_) {
                if (int s = CheckAttributes(*first, e); s != kOk) return s;
            }
        }
        if (!lexer_.MatchLiteral("]")) return kSyntaxError;
        return kOk;
    }

    int ReadMode(ModelElement& e) {
        e.mode = WeightingMode::kUndefined;
        if (!lexer_.MatchLiteral("use:")) return kOk;
        if (lexer_.MatchLiteral("pairwise")) {
            e.mode = WeightingMode::kPairwise;
        } else if (lexer_.MatchLiteral("direct")) {
            e.mode = WeightingMode::kDirect;
        } else if (lexer_.MatchLiteral("valfn")) {
            e.mode = WeightingMode::kValueFunction;
        } else if (lexer_.MatchLiteral("undef")) {
            e.mode = WeightingMode::kUndefined;
        } else {
            return kUnrecognizedLabel;
        }
        return kOk;
    }

    int ReadConnections(ModelElement& e, const ModelElement* first) {
        int n = 0;
        // The ")" is tried before the limit, so a list of exactly kMaxConnections entries closes
        // normally.
        while (!lexer_.MatchLiteral(")")) {
            if (n == kMaxConnections) break;  // ends the list; its ")" stays unread
            long long row = 0, column = 0;
            if (!ReadPoint(row, column)) return kConnListError;
            if (merging_) {
                // Compared with the first member's entry of the same number, so the order must
                // agree too: comparisons are merged by their index alone, which means the same
                // pair only if the connections are in the same order.
                if (int s = CheckConnection(*first, n, row, column); s != kOk) return s;
            } else if (!InGrid(row, column)) {
                return kValueOutOfRange;
            }
            // Later members' positions equal the first member's here, so they fit.
            e.connectionRows[static_cast<std::size_t>(n)] = static_cast<int>(row);
            e.connectionColumns[static_cast<std::size_t>(n)] = static_cast<int>(column);
            ++n;
            lexer_.SkipBlanks();
        }
        e.connectionCount = n;
        if (merging_) return CheckConnectionCount(*first, n);
        return kOk;
    }

    int ReadDirectWeights(ModelElement& e) {
        for (int k = 0; k < e.connectionCount; ++k)
            if (!lexer_.ReadFloat(e.directWeights[static_cast<std::size_t>(k)]))
                return kDirwgListError;
        return lexer_.MatchLiteral(")") ? kOk : kDirwgListError;
    }

    int ReadComparisons(ModelElement& e, ModelElement* first) {
        const int pairs = PairCount(e.connectionCount);
        for (int p = 0; p < pairs; ++p) {
            long long code = 0;
            if (!lexer_.ReadInteger(code)) return kCompListError;
            // Checked while still a long long and before the lookup, since the ratio table covers
            // only -9..9 and does no check of its own.
            if (code < -9 || code > 9) return kValueOutOfRange;
            const float v = ratios_[static_cast<int>(code)];
            // One member's judgment is a single value, so both bounds start equal. With the
            // default scale, code -3 puts 1/3, rounded to float, in both; code 0 puts 0, no
            // judgment.
            e.lower[static_cast<std::size_t>(p)] = v;
            e.upper[static_cast<std::size_t>(p)] = v;
        }
        if (!lexer_.MatchLiteral(")")) return kCompListError;
        // Merged only after the whole list has been read, so a broken list leaves the first
        // member's bounds alone. The lower array is enough, as the upper one is equal.
        if (merging_) MergeComparisons(*first, e.lower.data(), pairs);
        return kOk;
    }

    int ReadValueFunction(ModelElement& e, const ModelElement* first) {
        if (lexer_.MatchLiteral("down")) {
            // The low bit says that "down" comes first, the value 2 that the other direction
            // follows: "up" is 0, "down" 1, "up" with "down" 2, "down" with "up" 3.
            e.valfnDirection = lexer_.MatchLiteral("up") ? 3 : 1;
        } else if (lexer_.MatchLiteral("up")) {
            e.valfnDirection = lexer_.MatchLiteral("down") ? 2 : 0;
        } else {
            return kValfnError;
        }
        // A failed "linear-x" leaves "y" of linear-y to match, a failed "smooth-x" the
        // "y" of smooth-y: the order of the tries carries the four shapes.
        if (lexer_.MatchLiteral("linear-x")) {
            e.valfnShape = 3;
        } else if (lexer_.MatchLiteral("y")) {
            e.valfnShape = 2;
        } else if (lexer_.MatchLiteral("smooth-x")) {
            e.valfnShape = 1;
        } else if (lexer_.MatchLiteral("y")) {
            e.valfnShape = 0;
        } else {
            return kValfnError;
        }
        if (lexer_.MatchLiteral("1point")) {
            e.valfnPoints = 0;
        } else if (lexer_.MatchLiteral("3point")) {
            e.valfnPoints = 1;
        } else {
            return kValfnError;
        }
        if (merging_) {
            if (int s = CheckValfnType(*first, e); s != kOk) return s;
        }
        for (float& number : e.valfnNumbers)
            if (!lexer_.ReadFloat(number)) return kValfnError;
        // The loop has to read this number to get past it, but its value is dropped before the
        // check, so members cannot differ in it.
        e.valfnNumbers[5] = 0.0f;
        if (merging_) {
            if (int s = CheckValfnValues(*first, e); s != kOk) return s;
        }
        if (!lexer_.ReadQuoted(kValfnAttributeLength, e.valfnAttribute)) return kValfnError;
        return lexer_.MatchLiteral("]") ? kOk : kValfnError;
    }

    int ReadAttributes(ModelElement& e) {
        int entries = 0;
        std::string name;
        while (!lexer_.MatchLiteral(")")) {
            // Counts the entries read, repeated names included, so attributeCount can never pass
            // the limit.
            if (entries == kMaxAttributes) break;
            float value = 0.0f;
            if (!lexer_.MatchLiteral("[")) return kAttrListError;
            if (!lexer_.ReadQuoted(kNameLength, name)) return kAttrListError;
            if (!lexer_.ReadFloat(value)) return kAttrListError;
            if (!lexer_.MatchLiteral("]")) return kAttrListError;
            ++entries;
            // Trailing blanks do not make a different name. For a name of blanks only,
            // find_last_not_of gives npos, npos + 1 wraps to 0, and the whole name is erased.
            name.erase(name.find_last_not_of(' ') + 1);
            StoreAttribute(e, name, value);
        }
        return kOk;
    }

    // A repeated name keeps its first place and takes the last value: a=1, b=2, a=3 leaves a=3,
    // b=2 and a count of 2. The search stops at attributeCount because later slots of a scratch
    // element can hold names of an earlier one.
    static void StoreAttribute(ModelElement& e, const std::string& name, float value) {
        const auto begin = e.attributeNames.begin();
        const auto end = begin + e.attributeCount;
        const auto hit = std::find(begin, end, name);
        if (hit != end) {
            e.attributeValues[static_cast<std::size_t>(hit - begin)] = value;
        } else if (e.attributeCount < kMaxAttributes) {
            const std::size_t k = static_cast<std::size_t>(e.attributeCount++);
            e.attributeNames[k] = name;
            e.attributeValues[k] = value;
        }
    }

    Lexer lexer_;
    ConverterModel& model_;
    bool merging_;
    ComparisonScale scale_;
    // Built from scale_, so it must be declared after it: members are initialized in the order of
    // declaration.
    RatioTable ratios_{scale_};
};

}  // namespace

int ReadFirstModel(std::string_view text, ConverterModel& model) {
    model.statusText.clear();
    return MemberReader(text, model, false).Read();
}

// The model must already hold the first member. Comparisons are merged element by element, so
// after a failure the earlier elements of this member remain merged and the model should not be
// used further.
int MergeModel(std::string_view text, ConverterModel& model) {
    model.statusText.clear();
    return MemberReader(text, model, true).Read();
}

}  // namespace vo2tav
