// The command line: options, the choice of back end, the game loop or the script.
#pragma once

namespace zh {
int RunApp(int argc, char** argv);
}  // namespace zh
