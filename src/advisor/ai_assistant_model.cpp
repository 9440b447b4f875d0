/*
 * Backs the AI Assistant screen. It holds the composer text, serves a fixed list of suggestion
 * cards and hands questions to the AgentController it is given. submit() and askCard() share one
 * path: the text is trimmed, the agent's panel is opened, the question is passed in and the
 * composer is emptied.
 */
#include "advisor/ai_assistant_model.h"

#include "platform/platform_words.h"

namespace ormelin::advisor {

const std::vector<AIAssistantModel::Card>& AIAssistantModel::suggestionCards()
{
    // Built once, on the first call, so the platform word in two of the titles is read only then.
    // Every later call returns this same vector.
    static const std::vector<Card> cards = {
        {QStringLiteral("What's taking up my disk?"),
         QStringLiteral("AI scans your drive and explains the biggest space hogs in plain English."),
         QStringLiteral("sparkles"), QStringLiteral("blue")},
        {QStringLiteral("Why is my ") + platform::platformWords().computer + QStringLiteral(" slow?"),
         QStringLiteral("Diagnose memory pressure, runaway processes, and login items in one chat."),
         QStringLiteral("speedometer"), QStringLiteral("orange")},
        {QStringLiteral("Is my ") + platform::platformWords().computer + QStringLiteral(" safe right now?"),
         QStringLiteral("Quick privacy and threat-surface review with actionable next steps."),
         QStringLiteral("shield.lefthalf.filled"), QStringLiteral("green")},
        {QStringLiteral("Tidy this app"),
         QStringLiteral("Drag any app onto chat \u2014 I'll find its leftovers and offer to clean them."),
         QStringLiteral("wand.and.stars"), QStringLiteral("pink")},
    };
    return cards;
}

AIAssistantModel::AIAssistantModel(QObject* parent) : QObject(parent) {}

void AIAssistantModel::setAgent(AgentController* agent)
{
    // Equal values return before the signal, so only real changes notify QML.
    if (agent_ == agent)
        return;
    agent_ = agent;
    emit agentChanged();
}

void AIAssistantModel::setPrompt(const QString& prompt)
{
    // promptChanged also refreshes canSend, which shares that signal.
    if (prompt_ == prompt)
        return;
    prompt_ = prompt;
    emit promptChanged();
}

bool AIAssistantModel::canSend() const
{
    // Blanks and tabs only: a composer of line feeds enables the button, and submit()
    // then ignores it.
    for (QChar c : prompt_) {
        if (c != u' ' && c != u'\t')
            return true;
    }
    return false;
}

QList<AIAssistantModel::Card> AIAssistantModel::cards() const
{
    const auto& cards = suggestionCards();
    return QList<Card>(cards.begin(), cards.end());
}

void AIAssistantModel::submit()
{
    const QString question = prompt_.trimmed();
    if (question.isEmpty() || !agent_)
        return;
    // present(), setInput() and send() run in this order, and the composer is emptied only after
    // the question has been handed over.
    agent_->present();
    agent_->setInput(question);
    agent_->send();
    setPrompt(QString());
}

void AIAssistantModel::askCard(int index)
{
    const auto& cards = suggestionCards();
    // Out-of-range indices are ignored, negative ones included.
    if (index < 0 || index >= int(cards.size()))
        return;
    // Without an agent, submit() returns early and the card's title stays in the composer.
    setPrompt(cards[std::size_t(index)].title);
    submit();
}

}  // namespace ormelin::advisor
