#pragma once

#include <filesystem>
#include <string>

namespace ormelin::platform {

// What the application knows of itself: compiled-in identity and where it is installed.
struct MainBundle {
    std::string identifier;              // "com.drune.ormelin"
    std::string name;                    // "Ormelin"
    std::string version;                 // the project version
    std::filesystem::path bundlePath;    // the folder the executable is installed in
    std::filesystem::path executablePath;

    // The running program's bundle; the paths come from /proc/self/exe.
    static MainBundle current();
};

}  // namespace ormelin::platform
