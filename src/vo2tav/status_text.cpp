/*
 * Turns a status number into the line that reports it, keeping no state between calls. Errors
 * within an element end in the element's name, a bad version shows its two characters, and the
 * remaining known statuses have fixed texts that ignore the other arguments.
 */
#include "vo2tav/status_text.h"

namespace vo2tav {

namespace {

// A version character as shown in the message: printable ASCII as it is, anything else
// (control bytes, bytes above 126, the end of the file) as '?'.
char Shown(int c) {
    // The range is tested on the int before the cast, so -1 for the end of the file also becomes
    // '?'.
    return c >= 0x20 && c <= 0x7e ? static_cast<char>(c) : '?';
}

}  // namespace

std::string StatusText(int status, std::string_view elementName, int version1, int version2) {
    // A string_view cannot be appended to a literal with +, hence the copy. An empty name leaves
    // the message ending in "in " with nothing after it.
    const std::string name(elementName);
    switch (status) {
        case kOk:
            return "Ok";
        case kSyntaxError:
            return "syntax error in " + name;
        case kStringExpected:
            return "string expected in " + name;
        case kPointExpected:
            return "point expected in " + name;
        case kCompListError:
            return "error in comp list in " + name;
        case kDirwgListError:
            return "error in dirwg list in " + name;
        case kValfnError:
            return "error in valfn in " + name;
        case kAttrListError:
            return "error in attr list in " + name;
        case kUnrecognizedLabel:
            return "unrecognized label in " + name;
        case kValueOutOfRange:
            return "value out of range in " + name;
        case kConnListError:
            return "error in conn list in " + name;
        case kOutOfMemory:
            return "Out of memory";
        case kBadVersion:
            // The first operand has to be a std::string, since adding a char to a literal would
            // only move the pointer. Codes 50 and -1 show as '2?'.
            return std::string("Unrecognized model version number '") + Shown(version1) +
                   Shown(version2) + "'";
        case kStructureMismatch:
            return "Non-matching model structure";
        case kNameMismatch:
            return "Non-matching element name";
        case kModeMismatch:
            return "Non-matching weighting mode";
        case kValfnTypeMismatch:
            return "Non-matching value function type";
        case kValfnValueMismatch:
            return "Non-matching value function value or attribute range";
        case kAttributeMismatch:
            return "Non-matching attribute";
        // A scale failure is reported as the header's own text.
        case kScaleLoadError:
            return "Error in comparison scale";
        case kModelNameError:
            return "Error in model name";
        case kConversionModeError:
            return "Error in conversion mode";
        case kNotModelFile:
            return "not a VORAN model file";
        // The status is a plain int, so a number outside the enumeration can arrive; 99 gives
        // "unknown status 99".
        default:
            return "unknown status " + std::to_string(status);
    }
}

}  // namespace vo2tav
