#pragma once
// The update cycle's files in the VOLINK directory: the batch TAVCONV.BAT that converts
// the group's members into TAVGROUP.TAV and starts volink again, and the group log that a
// SAVE in group-link mode writes beside the saved model.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"
#include "volink/group/directories.h"
#include "volink/ui/dialogs.h"

namespace group {

inline constexpr std::string_view kUpdateBatch = "TAVCONV.BAT";
inline constexpr std::string_view kGroupModel = "TAVGROUP.TAV";
inline constexpr std::string_view kGroupReport = "TAVGROUP.LOG";
inline constexpr std::size_t kMaxBatchLine = 127;

// What the environment says about the batch: TAVALBAT (the restart command, default
// "VOLINK") and TAVCVEXE (the converter's program name, default "VO2TAV"), each cut to 80
// characters; an unset or empty variable gives the default.
struct BatchEnvironment {
    std::string restartCommand = "VOLINK";
    std::string converter = "VO2TAV";
    static BatchEnvironment FromEnvironment();
};

// True when the command processor takes every character of the group parameters into the
// converter line and the restart line as it stands: none that it reads as a redirection,
// a pipe or a variable (">", "<", "|", "%"), no control character (a TAB would split a
// word the restart reads as one, CR, LF and Ctrl-Z would end the line or the batch) and
// no DEL.
bool BatchCarries(std::string_view params);

// The seven lines of the batch for these directories, group parameters (cut to 80
// characters) and rates; nothing when the parameters or a directory hold a character the
// batch cannot carry, when the converter line or the restart line would be longer than 127 characters,
// or when a line would hold a line break (CR, LF) or an end-of-file mark (Ctrl-Z) and so
// split or end the batch.
std::optional<std::vector<std::string>> UpdateBatchLines(const Directories& dirs,
                                                         std::string_view params, int rate,
                                                         int pausedRate,
                                                         const BatchEnvironment& env);

// Writes TAVCONV.BAT in the current directory with the environment's settings, read anew
// each time. False after the message "Argument rejected (illegal character)." for
// parameters or directories the batch cannot carry, or "Argument rejected (too long)." when
// UpdateBatchLines refuses otherwise (the old batch stays either way). A batch that cannot
// be created or written throws dos::IoError.
bool WriteUpdateBatch(ui::Dialogs& dialogs, const Directories& dirs, std::string_view params,
                      int rate, int pausedRate);

// An empty TAVCONV.BAT in the current directory, so that the cycle stops. Throws
// dos::IoError when it cannot be written.
void ClearUpdateBatch(dos::FileSystem& files);

// The log of a model file: its name (cut to 80 characters) with "LOG" for its last three
// characters, MODEL.TAV giving MODEL.LOG.
std::string LogNameOf(std::string_view modelName);

// After a SAVE in group-link mode: writes the saved name with "LOG" for its last three
// characters, holding the group directory, the group parameters and a copy of the
// converter's report TAVGROUP.LOG, byte for byte. A saved name shorter than three
// characters gives "LOG". Refuses a name that is TAVGROUP.LOG in any letter case or that
// names the current directory's report by a path, and needs the report to exist (each with
// its message). A log that cannot be created or written throws dos::IoError.
void WriteGroupLog(ui::Dialogs& dialogs, const Directories& dirs, std::string_view params,
                   std::string_view savedName);

}  // namespace group
