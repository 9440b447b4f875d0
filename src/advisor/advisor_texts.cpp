/*
 * Fills the fixed English words of the advisor's chat panel and of the AI Assistant screen,
 * building new structs on each call; only the assistant's title and subtitle vary, taking the
 * platform's word for the computer.
 */
#include "advisor/advisor_texts.h"

#include "platform/platform_words.h"

namespace ormelin::advisor {

AdvisorTexts advisorTexts()
{
    // Designated initializers must name the members in their declared order, so a new field goes
    // here in the place it holds in AdvisorTexts.
    return {
        .title = QStringLiteral("Ormelin Advisor"),
        .clear = QStringLiteral("Clear chat"),
        .close = QStringLiteral("Close"),
        .starterIntro = QStringLiteral("Ask anything about cleanup or performance."),
        .dismiss = QStringLiteral("Dismiss"),
        .placeholder = QStringLiteral("Ask the advisor\u2026"),
        .send = QStringLiteral("Send"),
        .installBefore = QStringLiteral("Install Claude Code ("),
        .installTool = QStringLiteral("claude"),
        .installAfter = QStringLiteral(" CLI) to enable this advisor."),
        .askAI = QStringLiteral("Ask AI"),
        .askAITip = QStringLiteral("Ask AI about this \u2014 get a recommendation from Claude"),
    };
}

AssistantTexts assistantTexts()
{
    // Read once and used in both the title and the subtitle.
    const QString computer = platform::platformWords().computer;
    return {
        .eyebrow = QStringLiteral("AI Assistant"),
        .title = QStringLiteral("Ask anything about your ") + computer,
        .subtitle = QStringLiteral("Get smart recommendations, run scans by chatting, or have your ") + computer +
                    QStringLiteral(" explain itself."),
        .suggestions = QStringLiteral("Smart Suggestions"),
        .chat = QStringLiteral("Chat"),
        .placeholder = QStringLiteral("Ask Ormelin anything\u2026"),
        .send = QStringLiteral("Send"),
        .footer = QStringLiteral("Powered by Claude \u00B7 Your prompts never train any model"),
    };
}

}  // namespace ormelin::advisor
