#pragma once

// The check that every text a user reads names this platform's things: no "Mac", "macOS",
// "Finder", "Spotlight", "Quick Look", "App Store" or "app bundles", and no "Launch Agents" or
// "Daemons" (as titles, or upper-cased as headers) where this platform has user and system
// services. Paths and names from outside (a program path of a
// sample agent, ".../Contents/MacOS/Editor") are no text of ours and are passed over.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ormelin::test {

// The words of another platform the text names, in order; empty when it names none.
inline QStringList foreignPlatformWords(const QString& text)
{
    static const QRegularExpression words(QStringLiteral("\\b(Mac|macOS|Finder|Spotlight|Quick ?Look)\\b"));
    QStringList found;
    for (const auto& token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (token.contains(QLatin1Char('/')))
            continue;  // a path
        for (auto it = words.globalMatch(token); it.hasNext();)
            found << it.next().captured(1);
    }
    // Words that span two tokens.
    if (!text.contains(QLatin1Char('/')))
        for (const char* words : {"Quick Look", "App Store", "app bundle"})
            if (text.contains(QLatin1String(words)))
                found << QString::fromLatin1(words);
    static const QRegularExpression services(
        QStringLiteral("\\b(Launch Agents?|LAUNCH AGENTS?|Daemons?|DAEMONS?)\\b"));
    if (!text.contains(QLatin1Char('/')))
        for (auto it = services.globalMatch(text); it.hasNext();)
            found << it.next().captured(1);
    return found;
}

}  // namespace ormelin::test
