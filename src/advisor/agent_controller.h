#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include "advisor/advisor_texts.h"
#include "advisor/agent_context.h"
#include "advisor/agent_error.h"
#include "advisor/agent_message.h"
#include "advisor/agent_message_model.h"
#include "advisor/claude_agent_service.h"
#include "platform/visible_text.h"

namespace ormelin::advisor {

// The advisor's whole state for one window: whether the chat panel is open, the
// conversation, the composer text, whether a reply is being produced, the last error, the
// context of the conversation and the context the screen on display offers. A question
// becomes one run of the AI tool with the conversation flattened into one prompt; the
// streamed answer is folded back into the conversation. Lives on the GUI thread.
class AgentController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    // The fixed words of the chat panel and the "Ask AI" button.
    Q_PROPERTY(ormelin::advisor::AdvisorTexts texts READ texts CONSTANT)
    Q_PROPERTY(bool hasContext READ hasContext NOTIFY contextChanged)
    Q_PROPERTY(QString contextTitle READ contextTitle NOTIFY contextChanged)
    // Under the panel's title: the context's title, else "Powered by Claude on this computer".
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY contextChanged)
    Q_PROPERTY(ormelin::advisor::AgentMessageModel* messages READ messageModel CONSTANT)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    // The composer holds more than blanks and tabs: the send button is lit.
    Q_PROPERTY(bool composerHasText READ composerHasText NOTIFY inputChanged)
    Q_PROPERTY(bool isThinking READ isThinking NOTIFY isThinkingChanged)
    // A reply was asked for and none of it has arrived yet: the spinner shows.
    Q_PROPERTY(bool awaitingFirstChunk READ awaitingFirstChunk NOTIFY awaitingFirstChunkChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY lastErrorChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    // The search for the AI tool has ended without finding it: the install notice shows.
    Q_PROPERTY(bool toolMissing READ toolMissing NOTIFY toolMissingChanged)

public:
    explicit AgentController(QObject* parent = nullptr);
    // With a service of the caller's making (tests use one with a fake tool).
    explicit AgentController(std::unique_ptr<ClaudeAgentService> service, QObject* parent = nullptr);
    // Ends a reply's tool process that still runs and waits for it.
    ~AgentController() override;

    AdvisorTexts texts() const { return advisorTexts(); }
    bool isPresented() const { return isPresented_; }
    const std::optional<AgentContext>& context() const { return context_; }
    const QList<AgentMessage>& messages() const { return model_->messages(); }
    const QString& input() const { return input_; }
    bool isThinking() const { return isThinking_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    const std::optional<AgentContext>& screenContext() const { return screenContext_; }
    ClaudeAgentService& service() { return *service_; }

    bool hasContext() const { return context_.has_value(); }
    QString contextTitle() const { return context_ ? context_->title : QString(); }
    QString headerSubtitle() const;
    AgentMessageModel* messageModel() const { return model_; }
    bool composerHasText() const;
    bool awaitingFirstChunk() const;
    bool hasError() const { return lastError_.has_value(); }
    // The error as shown: the tool's own words in it are outside text, shown as the text
    // they are, without the line break they end with.
    QString lastErrorText() const { return platform::visibleMessage(QStringView(lastError_.value_or(QString())).trimmed()); }
    bool toolMissing() const { return service_->toolLookupDone() && !service_->toolPath(); }
    // The install notice as one sentence: "Install Claude Code (claude CLI) to enable this
    // advisor."
    QString installNotice() const;

    // The panel closes itself, edits the composer and dismisses the error; the screens
    // offer their context.
    void setPresented(bool presented);
    void setInput(const QString& input);
    void setLastError(std::optional<QString> error);
    void setScreenContext(std::optional<AgentContext> context);
    // Starts the search for the AI tool, once: the window asks for it after its first frame
    // (the search may start a login shell, which would compete with the start), and opening
    // the panel or sending a question asks for it too. toolMissingChanged() follows when
    // the tool is not found.
    void lookUpTool() { service_->lookUpTool(); }

    // Opens the panel with the screen's context (and its chip), or with none.
    Q_INVOKABLE void present();
    // Opens the panel about one item with the prompt in the composer; sends nothing.
    void ask(const AgentContext& context, const std::optional<QString>& prompt);
    // ask() for QML: an undefined or null prompt empties the composer.
    Q_INVOKABLE void askAbout(const QString& title, const QString& systemBrief, const QVariant& prompt = {});
    // Sends the composer text as a question. Ignored when it is blank or a reply runs.
    Q_INVOKABLE void send();
    // Empties the conversation and ends a reply that is still running.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void dismissError() { setLastError(std::nullopt); }
    // The screen hooks: a shown screen offers a freshly built context and keeps the owner
    // token it gets back; a screen that goes away withdraws the offered context only while
    // it is still the one published under its token, so it never withdraws another
    // screen's context, whatever the titles.
    Q_INVOKABLE int publishScreenContext(const QString& title, const QString& systemBrief);
    Q_INVOKABLE void withdrawScreenContext(int ownerToken);

    // The starter questions of an empty conversation, in the order they are offered.
    static QStringList starterQuestions();
    Q_INVOKABLE QStringList starterQuestionList() const { return starterQuestions(); }
    // A starter question is sent at once: it becomes the composer text, then send().
    Q_INVOKABLE void askStarter(const QString& question);

signals:
    void isPresentedChanged();
    void contextChanged();
    void inputChanged();
    void isThinkingChanged();
    void awaitingFirstChunkChanged();
    void lastErrorChanged();
    void screenContextChanged();
    void toolMissingChanged();
    // What a screen reader hears of the panel by itself: the install notice, when the panel
    // opens while the AI tool is known to be missing, or when the search ends without it
    // while the panel is open.
    void panelNotice(const QString& spoken);
    // A reply has ended: what a screen reader says of it (the answer, or the error and what
    // to do); not for a reply cancelled by clearing the conversation.
    void replyFinished(const QString& spoken);

private:
    void setContext(std::optional<AgentContext> context);
    void setThinking(bool thinking);
    void appendChip(const QString& title);
    void appendChunk(const QUuid& placeholder, const QString& text);
    void finishReply(const QUuid& placeholder, const std::optional<AgentError>& error);
    void refreshAwaitingFirstChunk();

    std::unique_ptr<ClaudeAgentService> service_;
    AgentMessageModel* model_;
    bool isPresented_ = false;
    std::optional<AgentContext> context_;
    QString input_;
    bool isThinking_ = false;
    std::optional<QString> lastError_;
    std::optional<AgentContext> screenContext_;
    int screenContextOwner_ = 0;  // 0: not published by a screen hook
    int lastOwnerToken_ = 0;
    bool awaitingFirstChunk_ = false;
    std::optional<ClaudeAgentService::RequestId> runningRequest_;
};

}  // namespace ormelin::advisor
