// The kivrel command-line tool: main() hands the arguments to the commands.
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kivrel::tool::Main(args);
}
