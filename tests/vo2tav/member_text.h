#pragma once
// Small member files for the converter's tests.

#include <string>

#include "vo2tav/element_reader.h"
#include "vo2tav/model_element.h"

namespace vo2tav::testing {

// A member file: a version 3+ header and the given elements inside the list.
inline std::string Member(const std::string& elements, const std::string& tail = "") {
    return "VORAN 3+ Model \"test\"\n(\n" + elements + "\n)\n" + tail;
}

// An element with connections and a comparison list; mode pairwise.
inline std::string Goal(const std::string& name, const std::string& at, const std::string& conn,
                        const std::string& comp = "") {
    std::string text = "[ \"" + name + "\" " + at + " \"d\" use: pairwise conn( " + conn + " )";
    if (!comp.empty()) text += " comp( " + comp + " )";
    return text + " ]\n";
}

inline std::string Leaf(const std::string& name, const std::string& at) {
    return "[ \"" + name + "\" " + at + " \"d\" ]\n";
}

// Goal G at (0,0) over A, B, C at (1,0..2) with the given comparison codes.
inline std::string ThreeLeaves(const std::string& comp, const std::string& tail = "") {
    return Member(Goal("G", "@0,0", "@1,0 @1,1 @1,2", comp) + Leaf("A", "@1,0") +
                      Leaf("B", "@1,1") + Leaf("C", "@1,2"),
                  tail);
}

}  // namespace vo2tav::testing
