// Options every libFuzzer target runs with unless the command line gives them: a per-input time
// limit, so that an input on which a parser is slow is reported (as a timeout, with the input
// saved) like a crash, rather than slowing the run down unnoticed.
#include <cstring>
#include <vector>

namespace {

char defaultTimeout[] = "-timeout=10";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-timeout=", 9) == 0)
            return 0;
    }
    static std::vector<char *> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(defaultTimeout);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}
