#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "advisor/agent_context.h"
#include "advisor/agent_message.h"

namespace ormelin::advisor {

// The kernel takes at most 131072 bytes for one argument of a command line. Each text the
// advisor hands to the tool as an argument is kept well below that.
inline constexpr qsizetype maxArgumentBytes = 100'000;

// The fixed instructions that start every system prompt.
QString advisorInstructions();

// The instructions, followed, when there is a context, by a blank line, "Current item the
// user is asking about:" and the context's brief on the next line. A brief too long for
// one argument is cut at the end.
QString systemPrompt(const std::optional<AgentContext>& context, qsizetype maxBytes = maxArgumentBytes);

// The conversation flattened into one prompt: "User: …" and "Assistant: …" for each
// earlier turn (context chips are left out), then "User: " with the question and
// "Assistant:", all separated by blank lines. When that would pass maxBytes of UTF-8, the
// oldest turns are left out, so the newest ones stay whole; a question too long on its own
// is cut at the end.
QString transcript(const QList<AgentMessage>& earlier, const QString& question, qsizetype maxBytes = maxArgumentBytes);

// The longest start of text whose UTF-8 form fits in maxBytes, cut between characters.
QString truncatedToUtf8Bytes(const QString& text, qsizetype maxBytes);

}  // namespace ormelin::advisor
