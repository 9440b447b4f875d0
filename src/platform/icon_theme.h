#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace ormelin::platform {

// The application icons of the hicolor theme and the pixmaps folder of some data folders
// ("/usr/share", a Flatpak's "export/share"), listed once: an icon name gives its largest
// picture, a scalable one first. Only read.
class IconTheme {
public:
    explicit IconTheme(const std::vector<std::filesystem::path>& dataFolders);

    // The picture for an entry's Icon value: an absolute path is taken below `root` (the
    // system root for the system's entries) when it names a file; a name is looked up in
    // the theme ("org.gnome.Foo", with or without an extension). nullopt when there is none.
    std::optional<std::filesystem::path> find(std::string_view icon, const std::filesystem::path& root) const;

private:
    struct Candidate {
        std::filesystem::path path;
        int rank = 0;  // larger is better: scalable above every pixel size
    };
    void add(const std::filesystem::path& file, int rank);

    std::map<std::string, Candidate, std::less<>> best_;  // by name without extension
};

}  // namespace ormelin::platform
