/*
 * Builds the one PlatformWords table of this platform's terms, here the Linux desktop's, and
 * returns a reference to it for every caller.
 */
#include "platform/platform_words.h"

namespace ormelin::platform {

const PlatformWords& platformWords()
{
    // A function-local static is built on the first call only, and the language runs its
    // initialiser once even when threads call at the same time, so the reference stays valid for
    // the program's life. Designated initialisers must follow the struct's member order.
    static const PlatformWords words{
        .computer = QStringLiteral("computer"),
        .computerTitle = QStringLiteral("Computer"),
        .systemName = QStringLiteral("Linux"),
        .fileManager = QStringLiteral("file manager"),
        .showInFileManager = QStringLiteral("Show in File Manager"),
        .fileIndex = QStringLiteral("file index"),
        .fileIndexTitle = QStringLiteral("File Index"),
        .thumbnailCache = QStringLiteral("thumbnail cache"),
        .thumbnailCacheTitle = QStringLiteral("Thumbnail Cache"),
        .terminal = QStringLiteral("a terminal"),
        .appStore = QStringLiteral("Flatpak"),
        .softwareCentre = QStringLiteral("Software Centre"),
        .appFrameworks = QStringLiteral("libraries"),
        .appBundles = QStringLiteral("installed applications"),
        .userServicesTitle = QStringLiteral("User Services"),
        .systemServicesTitle = QStringLiteral("System Services"),
        .systemServices = QStringLiteral("system services"),
        .systemServiceBadge = QStringLiteral("system"),
    };
    return words;
}

}  // namespace ormelin::platform
