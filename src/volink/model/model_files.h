#pragma once
// Loading and saving model files through the DOS file services. Names are DOS names, used
// exactly as the caller passes them (adding ".TAV" is the caller's task).

#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/file_system.h"
#include "volink/model/ahp_hierarchy.h"

namespace model {

enum class LoadStatus {
    kLoaded,       // hierarchy holds the last hierarchy of the file, weights computed
    kNotFound,     // the file cannot be opened; the caller shows NotFoundMessage
    kNoHierarchy,  // the file has no "HIERARCHY" line; no message
};

struct LoadResult {
    LoadStatus status = LoadStatus::kNotFound;
    std::unique_ptr<AhpHierarchy> hierarchy;  // set only for kLoaded
};

// Reads the file. Throws dos::IoError for a malformed number (106) and for a read that
// fails after the open (100). Touches no other model.
LoadResult LoadModel(const dos::FileSystem& fs, std::string_view fileName);

// The message box text for kNotFound: File "X.TAV" not found.
std::string NotFoundMessage(std::string_view fileName);

// Writes the hierarchy under fileName (also its name line), replacing an existing file only
// once the new one is complete. Throws dos::IoError when the file cannot be created (3 when
// its directory does not exist, 5 otherwise) and when a write fails (101); the previous file
// is then left as it was.
void SaveModel(const dos::FileSystem& fs, std::string_view fileName, const AhpHierarchy& hierarchy);

}  // namespace model
