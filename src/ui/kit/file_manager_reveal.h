#pragma once

#include <QObject>
#include <QString>

#include <filesystem>

#include "platform/file_manager.h"

namespace ormelin::ui {

// "Show in File Manager" for a screen: shows an item in the desktop's file manager
// (platform::revealInFileManager) and, when nothing could show it, keeps what the screen
// says about it, a title naming the item and why, shown on the screen (RevealFailureBanner)
// and said to a screen reader as it happens. The failure goes once dismissed or once an item
// was shown. Owned by the view model of the screen that offers the command, or made in QML
// where none holds the item.
class FileManagerReveal : public QObject {
    Q_OBJECT
    // Empty while nothing failed.
    Q_PROPERTY(QString failureTitle READ failureTitle NOTIFY failureChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY failureChanged)

public:
    explicit FileManagerReveal(QObject* parent = nullptr);

    // Shows `item`, which the screen calls `name` (as it is, not made visible: the failure
    // quotes it, made visible); the message names its folder as a path that starts with "~"
    // inside `home`.
    void reveal(const std::filesystem::path& item, const QString& name, const std::filesystem::path& home);
    Q_INVOKABLE void dismiss();

    QString failureTitle() const { return failureTitle_; }
    QString failureMessage() const { return failureMessage_; }

    // Where it asks: the session bus and the desktop's opener, unless a test says otherwise.
    void setOptions(platform::RevealOptions options) { options_ = std::move(options); }

    // "“setup.bin” could not be shown in the file manager", the name quoted by quotedName
    static QString failureTitleFor(const QString& name);
    // Why (the platform's words, and the opener's, which are outside text), naming the folder
    // once: where the opener's words name it, else in "It lies in “~/Downloads”." after them.
    // `folder` is the folder as quotedPath quotes it.
    static QString failureMessageFor(const platform::RevealOutcome& outcome, const QString& folder);

signals:
    void failureChanged();
    // What it said to a screen reader (ui::announce, through the window of its owner).
    void announced(const QString& text);

private:
    void setFailure(const QString& title, const QString& message);

    platform::RevealOptions options_;
    QString failureTitle_;
    QString failureMessage_;
};

}  // namespace ormelin::ui
