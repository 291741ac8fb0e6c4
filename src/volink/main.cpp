// volink: interval AHP analysis. In a window (or headless, driven by an event script), or
// in batch mode with --print-weights, --dominance, --rules or --report.

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/backends/host_factory.h"
#include "platform/backends/options.h"
#include "platform/dos/file_system.h"
#include "platform/dos/insufficient_memory.h"
#include "platform/dos/io_error.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "platform/input/end_signals.h"
#include "volink/report/batch_command.h"
#include "volink/shell/program.h"
#include "volink/shell/volink_run.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kNoHostStatus = 1;

void Usage(std::ostream& out) {
    out << "usage: volink [options] [file [rate pausedrate param ...]]\n"
           "       volink --print-weights MODEL.TAV\n"
           "       volink --dominance MODEL.TAV\n"
           "       volink --rules MODEL.TAV\n"
           "       volink --report MODEL.TAV OUT.html|OUT.json\n"
           "       volink --print-weights|--dominance --format csv MODEL.TAV\n"
           "options:\n"
        << backends::OptionsHelp();
}

// Status 2 with the usage on std::cerr answers every command line that yields no command; the
// parser's own text precedes it only when there is one. Otherwise the command's result becomes the
// exit status.
int RunBatch(int argc, char** argv) {
    const report::BatchParse parsed = report::ParseBatchCommand(argc, argv);
    if (!parsed.command) {
        if (!parsed.error.empty()) std::cerr << "volink: " << parsed.error << '\n';
        Usage(std::cerr);
        return kUsageStatus;
    }
    dos::FileSystem fs;
    return report::RunBatchCommand(*parsed.command, fs, std::cout, std::cerr);
}

int Interactive(const backends::CommandLine& line) {
    // Before the host: the window back-end keeps handlers that are already there.
    input::CatchEndSignals();
    // Declared ahead of the host, graphics, mouse and program that are built on it, so it is
    // destroyed after them on return or unwinding.
    gfx::Screen screen;
    std::string error;
    std::unique_ptr<input::Host> host = backends::CreateHost(line.options, screen, "volink", error);
    if (!host) {
        std::cerr << "volink: " << error << '\n';
        return kNoHostStatus;
    }
    gfx::Graphics gr(screen);
    dos::FileSystem files;
    input::Mouse mouse(*host, files);
    shell::Program program(gr, mouse, *host, files);
    try {
        return shell::RunVolink(program, line.dosArgs, std::cout);
    } catch (const dos::IoError&) {
        // Graphics mode ends before the exception travels on, because main prints its message to
        // std::cerr only afterwards. EndOfInput is not caught here and reaches main without this
        // call.
        gr.CloseGraph();
        throw;
    } catch (const std::bad_alloc&) {
        gr.CloseGraph();
        throw;
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Tested before ParseCommandLine, so a batch switch never reaches the back-end parser and
        // no host or screen is made for it. The argc check covers a start without arguments, which
        // goes on to the interactive path.
        if (argc >= 2 && report::StartsBatchCommand(argv[1])) return RunBatch(argc, argv);
        const backends::CommandLine line = backends::ParseCommandLine(argc, argv);
        // An error wins over a help request: usage goes to std::cerr with status 2, whereas plain
        // help goes to std::cout with status 0.
        if (!line.error.empty()) {
            std::cerr << "volink: " << line.error << '\n';
            Usage(std::cerr);
            return kUsageStatus;
        }
        if (line.help) {
            Usage(std::cout);
            return 0;
        }
        return Interactive(line);
    } catch (const dos::IoError& e) {
        std::cerr << e.what() << '\n';
        // The DOS error code itself is the exit status, so a script can tell one file failure from
        // another.
        return e.Code();
    } catch (const input::EndOfInput& e) {
        std::cerr << "volink: " << e.what() << '\n';
        return e.ExitStatus();
    } catch (const std::bad_alloc&) {
        return dos::ReportInsufficientMemory("volink");
    }
}
