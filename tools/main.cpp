// ormelin-demo-tree [--keep] DIR: writes a demo home folder and system root into DIR and
// prints the environment values that point the program at them. With --keep, a tree
// written whole into DIR before is left as it is (what was cleaned or changed in it stays).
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
    const bool keep = argc == 3 && std::string(argv[1]) == "--keep";
    const char* folder = argv[argc - 1];
    if (argc != (keep ? 3 : 2) || folder[0] == '-') {
        std::fprintf(stderr,
                     "usage: %s [--keep] DIR\n  Writes a demo home folder and system root into DIR; with --keep, "
                     "a demo tree written there whole before is left as it is.\n",
                     argv[0]);
        return 2;
    }
    try {
        const auto base = std::filesystem::absolute(folder);
        const auto tree = keep ? ormelin::demo::keepOrBuildDemoTree(base) : ormelin::demo::buildDemoTree(base);
        if (tree.kept)
            std::printf("# Demo tree in %s, kept as it was\n", tree.base.c_str());
        else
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
