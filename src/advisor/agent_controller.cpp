/*
 * Drives the advisor chat for one window. Screens publish or withdraw a context, and present() or
 * ask() opens the panel with it. send() turns the composer text into one service request: it
 * appends the user's message and an empty streaming placeholder, and the service's callbacks find
 * that placeholder again by its id to add chunks and end the reply. Each setter emits its change
 * signal only when the value actually differs. awaitingFirstChunk is cached and recomputed
 * whenever the thinking flag, the message count or the last text moves, so its signal fires only
 * on a real change.
 */
#include "advisor/agent_controller.h"

#include <QCoreApplication>
#include <QPointer>

#include "advisor/agent_prompt.h"
#include "platform/platform_words.h"
#include "platform/log_categories.h"

namespace ormelin::advisor {

namespace {

// Blanks and tabs only: a composer holding a line break still lights the send button.
bool hasTextBesidesBlanks(const QString& text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t')
            return true;
    }
    // Reached for an empty string as well, so an empty composer counts as blank.
    return false;
}

}  // namespace

// Delegates to the other constructor with a service of its own, so both paths own the service
// through service_.
AgentController::AgentController(QObject* parent) : AgentController(std::make_unique<ClaudeAgentService>(), parent) {}

AgentController::AgentController(std::unique_ptr<ClaudeAgentService> service, QObject* parent)
    : QObject(parent), service_(std::move(service)), model_(new AgentMessageModel(this))
{
    // Runs when the tool search ends. It signals only when the search found nothing, because
    // otherwise toolMissing() stays false and nothing the panel shows changes.
    connect(service_.get(), &ClaudeAgentService::toolLookupFinished, this, [this] {
        if (!toolMissing())
            return;
        emit toolMissingChanged();
        if (isPresented_)
            emit panelNotice(installNotice());
    });
    // awaitingFirstChunk reads the last message's text and the list length, so both model signals
    // trigger a recheck; the first non-empty chunk makes the last text non-empty and turns it off.
    connect(model_, &AgentMessageModel::lastTextChanged, this, &AgentController::refreshAwaitingFirstChunk);
    connect(model_, &AgentMessageModel::countChanged, this, &AgentController::refreshAwaitingFirstChunk);
    // A reply still running when the application quits is ended with it.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { service_->cancelAll(); });
}

// The reset runs in the destructor body, so the service goes while model_ and the other members
// still exist.
AgentController::~AgentController()
{
    // The service ends the tool process; no handler reaches this controller afterwards.
    service_.reset();
}

QString AgentController::headerSubtitle() const
{
    // With a context the subtitle is its title, even an empty one; without one it is "Powered by
    // Claude on this " followed by the platform's word for the computer.
    return context_ ? context_->title : QStringLiteral("Powered by Claude on this ") + platform::platformWords().computer;
}

bool AgentController::composerHasText() const
{
    return hasTextBesidesBlanks(input_);
}

bool AgentController::awaitingFirstChunk() const
{
    // A reply placeholder starts with empty text, so this holds from send() until the first chunk
    // with text arrives.
    return isThinking_ && !messages().isEmpty() && messages().last().text.isEmpty();
}

void AgentController::setPresented(bool presented)
{
    // An unchanged value returns here, so a second setPresented(true) repeats neither the tool
    // lookup nor the notice.
    if (isPresented_ == presented)
        return;
    isPresented_ = presented;
    // The panel's install notice needs the answer: search now if nobody has asked yet.
    if (presented)
        lookUpTool();
    emit isPresentedChanged();
    // Said as the panel opens, not only once a question has failed.
    if (presented && toolMissing())
        emit panelNotice(installNotice());
}

QString AgentController::installNotice() const
{
    // The three pieces are joined with nothing between them, so any spacing must already be inside
    // the pieces.
    const AdvisorTexts words = texts();
    return words.installBefore + words.installTool + words.installAfter;
}

void AgentController::setInput(const QString& input)
{
    if (input_ == input)
        return;
    input_ = input;
    emit inputChanged();
}

void AgentController::setLastError(std::optional<QString> error)
{
    if (lastError_ == error)
        return;
    lastError_ = std::move(error);
    // Each new error is logged as it is; clearing logs nothing, and an identical repeated error is
    // neither logged nor signalled again.
    if (lastError_)
        qCWarning(advisorLog).noquote() << *lastError_;
    emit lastErrorChanged();
}

void AgentController::setScreenContext(std::optional<AgentContext> context)
{
    // The owner token is cleared before the equality check, so any direct set, even one to the
    // same value, makes a later withdraw with an older token do nothing.
    screenContextOwner_ = 0;
    if (screenContext_ == context)
        return;
    screenContext_ = std::move(context);
    emit screenContextChanged();
}

void AgentController::setContext(std::optional<AgentContext> context)
{
    if (context_ == context)
        return;
    context_ = std::move(context);
    emit contextChanged();
}

void AgentController::setThinking(bool thinking)
{
    if (isThinking_ == thinking)
        return;
    isThinking_ = thinking;
    emit isThinkingChanged();
    // In send() the placeholder is appended while isThinking_ is still false, so only this recheck
    // turns awaitingFirstChunk on.
    refreshAwaitingFirstChunk();
}

void AgentController::refreshAwaitingFirstChunk()
{
    const bool awaiting = awaitingFirstChunk();
    if (awaiting == awaitingFirstChunk_)
        return;
    awaitingFirstChunk_ = awaiting;
    emit awaitingFirstChunkChanged();
}

void AgentController::appendChip(const QString& title)
{
    // A title already present as a chip is not added again, so reopening the panel on the same
    // screen leaves one chip.
    for (const auto& message : messages()) {
        if (message.role == AgentMessage::Role::system && message.text == title)
            return;
    }
    model_->append(AgentMessage::make(AgentMessage::Role::system, title));
}

void AgentController::present()
{
    // The conversation takes a copy of the screen's context; without one, a context set earlier by
    // ask() is dropped, while its chip stays in the list.
    if (screenContext_) {
        setContext(screenContext_);
        appendChip(screenContext_->title);
    } else {
        setContext(std::nullopt);
    }
    setPresented(true);
}

void AgentController::ask(const AgentContext& context, const std::optional<QString>& prompt)
{
    setContext(context);
    // A missing prompt replaces whatever the user had typed with an empty composer.
    setInput(prompt.value_or(QString()));
    appendChip(context.title);
    setPresented(true);
}

void AgentController::askAbout(const QString& title, const QString& systemBrief, const QVariant& prompt)
{
    std::optional<QString> text;
    if (prompt.isValid() && !prompt.isNull())
        text = prompt.toString();
    ask(AgentContext{.title = title, .systemBrief = systemBrief}, text);
}

void AgentController::send()
{
    // trimmed() strips blanks, tabs and line breaks at both ends, so "  hi\n" is sent as "hi". A
    // blank question or a running reply leaves the composer untouched.
    const QString question = input_.trimmed();
    if (question.isEmpty() || isThinking_)
        return;
    setInput(QString());
    setLastError(std::nullopt);
    model_->append(AgentMessage::make(AgentMessage::Role::user, question));
    const auto placeholder = AgentMessage::make(AgentMessage::Role::assistant, QString(), true);
    model_->append(placeholder);
    setThinking(true);

    // The last two rows are the question and the placeholder just appended, so earlier holds
    // everything before them, chips included; transcript() skips the chips.
    const QList<AgentMessage> earlier = messages().first(messages().size() - 2);
    const QString prompt = transcript(earlier, question);
    // The instructions use the conversation context as it is at send time; a later context change
    // does not reach this request.
    const QString instructions = systemPrompt(context_);
    // The callbacks hold a QPointer, so a callback arriving after the controller is destroyed
    // finds it null and does nothing. The captured id still finds the placeholder's row after rows
    // before it come or go.
    QPointer<AgentController> self(this);
    const QUuid id = placeholder.id;
    // The request id is kept so clear() can cancel it; finishReply() resets it.
    runningRequest_ = service_->send(
        prompt, instructions,
        [self, id](const QString& text) {
            if (self)
                self->appendChunk(id, text);
        },
        [self, id](const std::optional<AgentError>& error) {
            if (self)
                self->finishReply(id, error);
        });
}

void AgentController::clear()
{
    // The reply of a cleared conversation has no place to go: its tool is ended, so the
    // chat does not wait on it.
    if (runningRequest_)
        service_->cancel(*runningRequest_);
    // The placeholder goes with the rest, so a later chunk or finish for it finds row -1:
    // appendText ignores it and finishReply skips the row work. isThinking_ is left for
    // finishReply to reset.
    model_->clear();
    setInput(QString());
    setLastError(std::nullopt);
    // screenContext_ is kept, so the next present() brings the screen's context and its chip back.
    setContext(std::nullopt);
}

int AgentController::publishScreenContext(const QString& title, const QString& systemBrief)
{
    setScreenContext(AgentContext{.title = title, .systemBrief = systemBrief});
    // Tokens count up from 1 and are not reused here, which leaves 0 free to mean unpublished. For
    // example, a first publish returns 1 and a second returns 2; withdrawing 1 afterwards changes
    // nothing.
    screenContextOwner_ = ++lastOwnerToken_;
    return screenContextOwner_;
}

void AgentController::withdrawScreenContext(int ownerToken)
{
    // Token 0 never matches, because a context set directly carries owner 0.
    if (ownerToken != 0 && screenContext_ && screenContextOwner_ == ownerToken)
        setScreenContext(std::nullopt);
}

QStringList AgentController::starterQuestions()
{
    return {QStringLiteral("Is this safe to delete?"), QStringLiteral("Which items here should I keep?"),
            QStringLiteral("Why is my ") + platform::platformWords().computer + QStringLiteral(" slow?"),
            QStringLiteral("Explain what this cache does.")};
}

void AgentController::askStarter(const QString& question)
{
    setInput(question);
    // send() may ignore the question: while a reply runs it stays in the composer unsent.
    send();
}

void AgentController::appendChunk(const QUuid& placeholder, const QString& text)
{
    // An unknown id gives -1, which appendText ignores, as it does an empty chunk.
    model_->appendText(model_->indexOf(placeholder), text);
}

void AgentController::finishReply(const QUuid& placeholder, const std::optional<AgentError>& error)
{
    // The request has ended whatever the outcome, so a later clear() cancels nothing.
    runningRequest_.reset();
    const int row = model_->indexOf(placeholder);
    QString answer;
    if (row >= 0) {
        model_->setStreaming(row, false);
        answer = model_->messages().at(row).text;
        // An assistant message with no text is removed, so a run that printed nothing leaves the
        // user's question without an empty answer under it.
        if (answer.isEmpty())
            model_->removeAt(row);
    }
    // This comes after the row work, so awaitingFirstChunk is recomputed once, against the final
    // list.
    setThinking(false);
    // A reply ended because its conversation was cleared is no failure to report.
    if (error && error->kind() == AgentError::Kind::cancelled)
        return;
    if (error)
        setLastError(error->description());
    // With an error the spoken text is its description, also shown as lastError. Otherwise it is
    // the answer, which is empty when the row was already gone.
    emit replyFinished(error ? error->description() : answer);
}

}  // namespace ormelin::advisor
