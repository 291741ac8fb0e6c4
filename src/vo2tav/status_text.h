#pragma once
// Reading and merging statuses and the texts that report them.

#include <string>
#include <string_view>

namespace vo2tav {

enum Status : int {
    kOk = 0,
    kSyntaxError = 1,
    kStringExpected = 2,
    kPointExpected = 3,
    kCompListError = 4,
    kDirwgListError = 5,
    kValfnError = 6,
    kAttrListError = 7,
    kUnrecognizedLabel = 8,
    kValueOutOfRange = 9,
    kConnListError = 10,
    kOutOfMemory = 11,
    kBadVersion = 12,
    kStructureMismatch = 13,
    kNameMismatch = 14,
    kModeMismatch = 15,
    kValfnTypeMismatch = 16,
    kValfnValueMismatch = 17,
    kAttributeMismatch = 18,
    kScaleLoadError = 19,
    // Header failures, which carry texts of their own.
    kModelNameError = 20,
    kConversionModeError = 21,
    kNotModelFile = 22,
};

// The message of a status; elementName replaces the "%s" of the element statuses and
// version holds the two version characters shown by kBadVersion (-1 for end of file).
std::string StatusText(int status, std::string_view elementName, int version1 = 0,
                       int version2 = 0);

}  // namespace vo2tav
