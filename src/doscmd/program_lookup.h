#pragma once
// Which file a program name of a batch line runs: a DOS name (drive and path optional, a
// bare name in the current directory) resolved through the DOS layer without regard to
// letter case, as written and then with ".EXE", ".COM" and ".BAT"; failing that, the
// installed executable of that name beside the command processor. PATH is never searched.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dos/file_system.h"

namespace doscmd {

struct ProgramLookup {
    enum class Kind {
        kNotFound,   // "Bad command or file name"
        kProgram,    // host: the file to run
        kBatch,      // host: a batch file that takes over from the running one; dosName names it
        kInstalled,  // host: the installed executable the name fell back to
    };
    Kind kind = Kind::kNotFound;
    std::filesystem::path host;
    std::string dosName;
};

// Looks the name up as described above. The fallback takes the name's last component,
// lower-cased, when it is one of the cycle's programs volink, vo2tav and volnkins (so
// "C:\VOLINK\VO2TAV" may run installDir/vo2tav), and only when that is an executable
// ordinary file. An empty installDir turns the fallback off.
ProgramLookup FindProgram(const dos::FileSystem& files, std::string_view name,
                          const std::filesystem::path& installDir);

}  // namespace doscmd
