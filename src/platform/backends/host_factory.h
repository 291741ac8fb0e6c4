#pragma once
// How a program gets its host: the options (options.h) pick the back-end.
//
//   auto line = backends::ParseCommandLine(argc, argv);  // bad options: line.error, exit 2
//   gfx::Screen screen;                                   // owned by the program
//   std::string error;
//   auto host = backends::CreateHost(line.options, screen, "volink", error);
//   if (!host) ...                                        // print error, exit 1
//   try {
//       dos::FileSystem files;                            // the program's DOS drives
//       run the program on *host, its Mouse made with input::Mouse(*host, files)
//   } catch (const input::EndOfInput& e) {                // headless script ran out
//       print e.what() on standard error, exit e.ExitStatus() (3)
//   }

#include <memory>
#include <string>

#include "platform/backends/options.h"
#include "platform/graphics/screen.h"
#include "platform/host/host.h"

namespace backends {

// The headless host with the options' script, or a window titled `title`. Nothing, with a
// one-line reason in `error`, when the script cannot be read or parsed ("FILE:LINE: ...")
// or no window can be opened (or this build has no window back-end). `screen` must
// outlive the host.
std::unique_ptr<input::Host> CreateHost(const Options& options, const gfx::Screen& screen,
                                        const std::string& title, std::string& error);

// True when this build can open a window.
bool HasWindowBackend();

}  // namespace backends
