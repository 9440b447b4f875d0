// ormelin-demo-tree DIR: writes a demo home folder and system root into DIR and prints the
// environment values that point the program at them.
#include "tools/demo_tree.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Single-quoted for a POSIX shell, whatever bytes the path holds.
std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s DIR\n  Writes a demo home folder and system root into DIR.\n", argv[0]);
        return 2;
    }
    try {
        auto tree = ormelin::demo::buildDemoTree(std::filesystem::absolute(argv[1]));
        std::printf("# Demo tree in %s (%.0f MB allocated)\n", tree.base.c_str(), double(tree.allocatedBytes) / 1e6);
        std::printf("export HOME=%s\n", shellQuoted(tree.home.native()).c_str());
        std::printf("export ORMELIN_SYSTEM_ROOT=%s\n", shellQuoted(tree.systemRoot.native()).c_str());
        std::printf("export XDG_DATA_HOME=%s\n", shellQuoted(tree.dataHome.native()).c_str());
        std::printf("export XDG_CONFIG_HOME=%s\n", shellQuoted(tree.configHome.native()).c_str());
        std::printf("export XDG_CACHE_HOME=%s\n", shellQuoted(tree.cacheHome.native()).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ormelin-demo-tree: %s\n", e.what());
        return 1;
    }
}
