#include "volink/model/weights_lines.h"

#include "volink/model/tav_numbers.h"

namespace model {

std::string LineName(std::string_view name) {
    std::string line(name);
    // A TAB would split the columns, CR or LF the lines, and any other control byte would
    // reach a terminal that shows the printed lines.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = ' ';
    return line;
}

std::string FormatWeightsLine(std::string_view name, const engine::WeightInterval& interval) {
    return LineName(name) + "\t" + FormatExponent17(interval.lower) + "\t" +
           FormatExponent17(interval.upper);
}

std::string FormatWeightsLines(const AhpHierarchy& hierarchy) {
    std::string text;
    const AhpGoal* top = hierarchy.TopGoal();
    if (!top) return text;
    const ElementList& alternatives = hierarchy.Alternatives();
    for (int a = 0; a < alternatives.Count(); ++a) {
        text += FormatWeightsLine(alternatives[a]->Name(), top->GetWeights()[a]);
        text += "\r\n";
    }
    return text;
}

}  // namespace model
