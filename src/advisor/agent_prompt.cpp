/*
 * Builds the two texts handed to the tool, the system prompt and the flattened conversation, each
 * kept within a UTF-8 byte budget. Sizes are counted from the UTF-16 code units without encoding.
 * A unit below U+0080 costs 1 byte, one below U+0800 costs 2, a valid surrogate pair costs 4, and
 * anything else costs 3, a lone surrogate included. truncatedToUtf8Bytes uses the same counting to
 * choose its cut, so the cut never splits a pair.
 */
#include "advisor/agent_prompt.h"

#include <deque>

#include "platform/platform_words.h"

namespace ormelin::advisor {

namespace {

// Costs 2 bytes after each kept turn.
const QString turnSeparator = QStringLiteral("\n\n");

qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

}  // namespace

QString advisorInstructions()
{
    const auto& words = platform::platformWords();
    return QStringLiteral("You are Ormelin's built-in advisor: an expert at ") + words.systemName
           + QStringLiteral(" desktop cleanup, disk hygiene, and performance. The user's ") + words.computer
           + QStringLiteral(" runs ") + words.systemName
           + QStringLiteral("; suggest only its commands, folders and settings. "
        "Give concise, practical recommendations the user can act on immediately. When asked about a file, "
        "cache, process, or login item: state clearly whether it is safe to remove / disable, list the "
        "concrete risks, and end with a one-line verdict (\"Safe to clean\", \"Keep\", \"Review first\"). "
        "Keep responses under 180 words unless the user asks for more detail. Plain text, no markdown headers.");
}

QString truncatedToUtf8Bytes(const QString& text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        qsizetype units = 1;
        qsizetype size = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            units = 2;
            size = 4;
        }
        // The first character that does not fit ends the scan. For example, "aé" with 2 bytes: 'a'
        // costs 1, and 'é' would make 3, so the result is "a". A budget of 0 or less gives an
        // empty string.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

QString systemPrompt(const std::optional<AgentContext>& context, qsizetype maxBytes)
{
    QString prompt = advisorInstructions();
    if (!context)
        return prompt;
    prompt += QStringLiteral("\n\nCurrent item the user is asking about:\n");
    // The brief gets only what the instructions and the header leave over. If they already pass
    // maxBytes, the remainder is negative and the brief comes out empty, while the instructions
    // stay whole.
    return prompt + truncatedToUtf8Bytes(context->systemBrief, maxBytes - utf8Size(prompt));
}

QString transcript(const QList<AgentMessage>& earlier, const QString& question, qsizetype maxBytes)
{
    const QString closingPrefix = QStringLiteral("User: ");
    const QString closingSuffix = QStringLiteral("\n\nAssistant:");
    const qsizetype fixedBytes = utf8Size(closingPrefix) + utf8Size(closingSuffix);
    // The question is cut to leave room for the fixed prefix and suffix, so the closing alone
    // never passes maxBytes.
    QString closing = closingPrefix + truncatedToUtf8Bytes(question, maxBytes - fixedBytes) + closingSuffix;
    qsizetype budget = maxBytes - utf8Size(closing);

    // Newest turns first, as long as they fit whole.
    std::deque<QString> kept;
    // The first turn that does not fit ends the walk, so older turns are dropped even when they
    // would fit. For example, with a budget of 100, a newest turn costing 40 and the next costing
    // 70, only the newest turn is kept.
    for (auto it = earlier.crbegin(); it != earlier.crend(); ++it) {
        QString piece;
        if (it->role == AgentMessage::Role::user)
            piece = QStringLiteral("User: ") + it->text;
        else if (it->role == AgentMessage::Role::assistant)
            piece = QStringLiteral("Assistant: ") + it->text;
        else
            continue;
        // Each turn costs its text plus the blank line after it.
        const qsizetype cost = utf8Size(piece) + utf8Size(turnSeparator);
        if (cost > budget)
            break;
        budget -= cost;
        // push_front puts the kept turns back in oldest-first order.
        kept.push_front(std::move(piece));
    }

    QString prompt;
    for (const auto& piece : kept)
        prompt += piece + turnSeparator;
    return prompt + closing;
}

}  // namespace ormelin::advisor
