#pragma once
// The reader of members' model files: the header and the element list, for the first
// member (which fills the model) and for every later one (checked and merged as read).

#include <string_view>

#include "vo2tav/model_element.h"

namespace vo2tav {

// Both readers refuse an element named END (the word that closes every list of a TAV file)
// with kStringExpected: the TAV file written from it would read back cut short.

// Reads the whole first member's file (text as a text-mode read delivers it) into an
// empty model. Returns kOk, or a nonzero status with model.statusText set; the model is
// then not to be used.
int ReadFirstModel(std::string_view text, ConverterModel& model);

// Parses a later member's file with the same grammar; each element is checked against
// and merged into the model clause by clause. Returns kOk or a nonzero status with
// model.statusText set.
int MergeModel(std::string_view text, ConverterModel& model);

}  // namespace vo2tav
