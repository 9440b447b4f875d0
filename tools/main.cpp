// ormelin-demo-tree [--keep] [--null] DIR: writes a demo home folder and system root into DIR
// and prints the environment values that point the program at them, as shell commands after
// a comment line. With --keep, a tree written whole into DIR before is left as it is (what
// was cleaned or changed in it stays). With --null, each value is printed as NAME=VALUE
// followed by a NUL byte, for a script to read as data without running anything, and the
// comment goes to the standard error as a line of its own.
#include "tools/demo_tree.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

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

// The path for the comment line: a line break there would end the comment, and a shell that
// runs the output would run the rest of the path. Control characters are shown as "?".
std::string commentSafe(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    bool keep = false;
    bool null = false;
    int at = 1;
    for (; at < argc - 1; ++at) {
        const std::string option = argv[at];
        if (option == "--keep" && !keep)
            keep = true;
        else if (option == "--null" && !null)
            null = true;
        else
            break;
    }
    const char* folder = argc > 1 ? argv[argc - 1] : "-";
    if (at != argc - 1 || folder[0] == '-') {
        std::fprintf(stderr,
                     "usage: %s [--keep] [--null] DIR\n  Writes a demo home folder and system root into DIR; with "
                     "--keep, a demo tree written there whole before is left as it is; with --null, the values are "
                     "printed as NAME=VALUE each followed by a NUL byte.\n",
                     argv[0]);
        return 2;
    }
    try {
        const auto base = std::filesystem::absolute(folder);
        const auto tree = keep ? ormelin::demo::keepOrBuildDemoTree(base) : ormelin::demo::buildDemoTree(base);
        std::FILE* said = null ? stderr : stdout;
        const char* mark = null ? "" : "# ";
        const auto shown = null ? tree.base.native() : commentSafe(tree.base.native());
        if (tree.kept)
            std::fprintf(said, "%sDemo tree in %s, kept as it was\n", mark, shown.c_str());
        else
            std::fprintf(said, "%sDemo tree in %s (%.0f MB allocated)\n", mark, shown.c_str(),
                         double(tree.allocatedBytes) / 1e6);
        const std::pair<const char*, const std::filesystem::path*> values[] = {
            {"HOME", &tree.home},
            {"ORMELIN_SYSTEM_ROOT", &tree.systemRoot},
            {"XDG_DATA_HOME", &tree.dataHome},
            {"XDG_CONFIG_HOME", &tree.configHome},
            {"XDG_CACHE_HOME", &tree.cacheHome},
        };
        for (const auto& [name, value] : values) {
            if (null) {
                std::printf("%s=%s", name, value->c_str());
                std::putchar('\0');
            } else {
                std::printf("export %s=%s\n", name, shellQuoted(value->native()).c_str());
            }
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ormelin-demo-tree: %s\n", e.what());
        return 1;
    }
}
