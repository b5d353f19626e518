/*
 * Checks the arguments for help or version requests and prints the answer before any other
 * start-up work. The first matching argument decides the result, and the exit code is then 0.
 * nullopt tells the caller to carry on normally.
 */
#include "app/main/CommandLine.h"

#include "app/common/AppVersion.h"

#include <cstdio>
#include <string_view>

namespace levora {

namespace {

constexpr const char* kHelp =
    "Usage: levora [--help | --version]\n"
    "\n"
    "Levora keeps the loudness of everything the computer plays steady by moving\n"
    "the master volume of the default output up and down by itself. It lives in\n"
    "the notification area; right-click its window for the menus. Its settings\n"
    "are kept in $XDG_CONFIG_HOME/levora/levora.reg (~/.config/levora/levora.reg).\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("Levora %s\n", AppVersion().toUtf8().constData());
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace levora
