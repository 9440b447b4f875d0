#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include "advisor/advisor_texts.h"
#include "advisor/agent_controller.h"

namespace ormelin::advisor {

// A suggestion card of the AI Assistant screen.
struct SuggestionCard {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString accent MEMBER accent)

public:
    QString title;  // also the question it sends
    QString subtitle;
    QString symbol;
    QString accent;  // a palette name
};

// The AI Assistant screen: four suggestion cards and a composer whose questions all go to
// the shared advisor and open its chat panel. One per screen; the only state is the
// composer text, which is lost with the screen.
class AIAssistantModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::advisor::AgentController* agent READ agent WRITE setAgent NOTIFY agentChanged)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    // The composer holds more than blanks and tabs: the send button is enabled.
    Q_PROPERTY(bool canSend READ canSend NOTIFY promptChanged)
    Q_PROPERTY(QList<ormelin::advisor::SuggestionCard> cards READ cards CONSTANT)
    Q_PROPERTY(ormelin::advisor::AssistantTexts texts READ texts CONSTANT)
    // The screen's title and the line below it.
    Q_PROPERTY(QString headline READ headline CONSTANT)
    Q_PROPERTY(QString subheadline READ subheadline CONSTANT)

public:
    using Card = SuggestionCard;
    static const std::vector<Card>& suggestionCards();

    explicit AIAssistantModel(QObject* parent = nullptr);

    AgentController* agent() const { return agent_; }
    void setAgent(AgentController* agent);
    const QString& prompt() const { return prompt_; }
    void setPrompt(const QString& prompt);
    bool canSend() const;
    QList<Card> cards() const;
    AssistantTexts texts() const { return assistantTexts(); }
    static QString headline() { return assistantTexts().title; }
    static QString subheadline() { return assistantTexts().subtitle; }

    // Sends the composer text: trimmed, the panel opens with the screen's context, the
    // question goes to the advisor and the composer empties. Blank text does nothing.
    Q_INVOKABLE void submit();
    // A card sends its title the same way.
    Q_INVOKABLE void askCard(int index);

signals:
    void agentChanged();
    void promptChanged();

private:
    QPointer<AgentController> agent_;
    QString prompt_;
};

}  // namespace ormelin::advisor
