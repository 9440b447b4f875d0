#pragma once

// Names a hostile home folder can give to what the program lists (files, applications,
// login items, units, processes), and the checks that the window shows each as the text it
// is: never as markup, never fetching or opening what markup points at, with the characters
// that would reorder or hide it made visible.

#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <thread>

#include "support/fixture_tree.h"

namespace ormelin::test {

class HostileNames {
public:
    HostileNames();
    ~HostileNames();
    HostileNames(const HostileNames&) = delete;
    HostileNames& operator=(const HostileNames&) = delete;

    // Names for free text (an application's name, a login item's Name=, a unit's
    // description): markup that would fetch from a local listener or open a FIFO, markup that
    // would disguise the name, a right-to-left override, a line break and characters that
    // draw nothing (a zero-width space, a word joiner).
    QStringList texts() const;
    // The same kinds of name that a file or folder can carry (no "/"), and one with a
    // zero-width no-break space and a zero-width space in it.
    QStringList fileNames() const;

    // How often the local listener was connected to; zero unless something fetched.
    int connections() const { return connections_.load(); }
    // True once something opened the FIFO for reading (the reader is let go at once, so a
    // test fails instead of hanging).
    bool fifoOpened() const { return fifoOpened_.load(); }

private:
    ScratchFolder scratch_;
    std::filesystem::path fifo_;
    int listener_ = -1;  // a TCP socket listening on the loopback address
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> fifoOpened_{false};
    std::atomic<bool> stop_{false};
    std::thread watch_;
};

// Visible text items below `root` (popups included when `root` is the window's content
// item) whose text contains markup from one of `names` and that would render it as rich or
// styled text; each entry says the item and its text.
QStringList textsRenderingMarkup(QQuickItem* root, const QStringList& names);

// True when a visible text item below `root` shows `name` as the user must read it:
// as plain text, with ui::visibleText applied.
bool showsLiterally(QQuickItem* root, const QString& name);
// True when a visible text item below `root` shows `text`, as it is, as plain text.
bool showsText(QQuickItem* root, const QString& text);

}  // namespace ormelin::test
