#pragma once
// The words and bytes that give TAV text its structure. A keyword counts only when a whole
// line equals it.

#include <string_view>

namespace tavformat {

inline constexpr std::string_view kHierarchy = "HIERARCHY";
inline constexpr std::string_view kTopGoal = "TOPGOAL";
inline constexpr std::string_view kAlternatives = "ALTERNATIVES";
inline constexpr std::string_view kGoal = "GOAL";
inline constexpr std::string_view kSupergoals = "SUPERGOALS";
inline constexpr std::string_view kSubgoals = "SUBGOALS";
inline constexpr std::string_view kConstraints = "CONSTRAINTS";
inline constexpr std::string_view kWeights = "WEIGHTS";

// Ends every list, every goal section and the hierarchy.
inline constexpr std::string_view kListEnd = "END";

// Every line written ends so; a reader takes LF alone as well.
inline constexpr std::string_view kLineEnd = "\r\n";
// Ends the text wherever it stands.
inline constexpr char kEndOfText = '\x1a';

// A name the format can hold as a list entry: one named like the list end would end the
// list it is written in, and the file would read back with fewer links.
inline bool StorableName(std::string_view name) {
    return name != kListEnd;
}

}  // namespace tavformat
