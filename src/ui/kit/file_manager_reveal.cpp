/*
 * Runs "Show in File Manager" for a screen and keeps the failure it reports. reveal clears any
 * earlier failure, then hands platform::revealInFileManager a callback. Only when the outcome's
 * route is none does that callback set the title and message, log them, emit announced and
 * announce them.
 */
#include "ui/kit/file_manager_reveal.h"

#include <QPointer>

#include "platform/log_categories.h"
#include "platform/platform_words.h"
#include "ui/kit/announcer.h"
#include "ui/kit/display_path.h"
#include "ui/kit/visible_text.h"

namespace ormelin::ui {

FileManagerReveal::FileManagerReveal(QObject* parent) : QObject(parent) {}

QString FileManagerReveal::failureTitleFor(const QString& name)
{
    return quotedName(name) + QStringLiteral(" could not be shown in the ") + platform::platformWords().fileManager;
}

QString FileManagerReveal::failureMessageFor(const platform::RevealOutcome& outcome, const QString& folder)
{
    QString message = visibleMessage(outcome.problem);
    // `reason` holds the opener's text split where it named the folder, so joining with `folder`
    // puts the program's own quoting of the folder in those places.
    if (!outcome.reason.isEmpty()) {
        // What the opener said is outside text, shown as the text it is; the folder it named
        // is named as the program names it.
        QStringList pieces;
        for (const QString& piece : outcome.reason)
            pieces << visibleMessage(piece);
        message += QStringLiteral(": ") + pieces.join(folder);
    }
    // Adds a full stop unless the text already ends in '.', '!' or '?'; an empty message becomes
    // just ".".
    static const QString ends = QStringLiteral(".!?");
    if (message.isEmpty() || !ends.contains(message.back()))
        message += QLatin1Char('.');
    // With fewer than two pieces the opener's words never named the folder, so it is named once
    // here. Example: one piece "denied" gives "…: denied. It lies in “~/Downloads”."
    if (outcome.reason.size() < 2)
        message += QStringLiteral(" It lies in ") + folder + QLatin1Char('.');
    return message;
}

void FileManagerReveal::reveal(const std::filesystem::path& item, const QString& name,
                               const std::filesystem::path& home)
{
    // A new attempt clears the previous failure first, so a banner from an earlier item does not
    // stay up while this one is shown.
    setFailure({}, {});
    // An item with no relative part (a root such as "/") has no parent to name, so it is named
    // itself.
    const QString folder = quotedPath(item.has_relative_path() ? item.parent_path() : item, home);
    // The callback may run after this object is gone, and the QPointer turns that into a no-op.
    // Any route other than none means something showed the item.
    auto shown = [self = QPointer<FileManagerReveal>(this), name, folder](const platform::RevealOutcome& outcome) {
        if (!self || outcome.route != platform::RevealRoute::none)
            return;
        self->setFailure(failureTitleFor(name), failureMessageFor(outcome, folder));
        const QString said = spokenSentences({self->failureTitle_, self->failureMessage_});
        qCWarning(platformLog).noquote() << said;
        emit self->announced(said);
        announce(self, said);
    };
    platform::revealInFileManager(item, options_, std::move(shown));
}

void FileManagerReveal::dismiss()
{
    setFailure({}, {});
}

void FileManagerReveal::setFailure(const QString& title, const QString& message)
{
    // Setting the same texts again emits nothing, so repeated clears cause no extra updates.
    if (title == failureTitle_ && message == failureMessage_)
        return;
    failureTitle_ = title;
    failureMessage_ = message;
    emit failureChanged();
}

}  // namespace ormelin::ui
