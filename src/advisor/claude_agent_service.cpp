/*
 * Runs the claude tool once per request and feeds its output back through the caller's handlers.
 * Each request is kept in requests_ under an increasing id. It waits for the one-time tool lookup,
 * then launch() starts a StreamingProcess whose reader callbacks are queued onto this object's
 * thread. Every ending reaches finish(), which removes the entry and calls onComplete: a failed
 * launch, a missing tool, a cancel while waiting or the process outcome.
 */
#include "advisor/claude_agent_service.h"

#include <QStringDecoder>

#include "advisor/process_spawn.h"
#include "platform/environment.h"

namespace ormelin::advisor {

namespace {

// The tool's standard error as text; empty when it is not valid UTF-8.
QString strictUtf8(const QByteArray& bytes)
{
    // Stateless: a sequence cut off at the end of the buffer counts as an error instead of being
    // held for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

ClaudeAgentService::Options withDefaults(ClaudeAgentService::Options options)
{
    if (!options.locator)
        options.locator = ClaudeLocator::shared();
    if (options.home.empty())
        options.home = platform::Environment::fromProcess().home;
    if (!options.inheritedEnvironment)
        options.inheritedEnvironment = processEnvironment;
    return options;
}

}  // namespace

ClaudeAgentService::ClaudeAgentService(QObject* parent) : ClaudeAgentService(Options{}, parent) {}

ClaudeAgentService::ClaudeAgentService(Options options, QObject* parent)
    : QObject(parent), options_(withDefaults(std::move(options)))
{
}

ClaudeAgentService::~ClaudeAgentService()
{
    // Each process is ended and its reader joined here, before the QObject part goes, so
    // no reader can post to a half-destroyed service; what they posted is dropped with it.
    requests_.clear();
}

void ClaudeAgentService::lookUpTool()
{
    // Both a search in progress and a finished one prevent a second start, so the watcher is
    // created at most once.
    if (lookupWatcher_ || toolPath_)
        return;
    lookupWatcher_ = new QFutureWatcher<std::optional<std::filesystem::path>>(this);
    connect(lookupWatcher_, &QFutureWatcherBase::finished, this, [this] {
        toolFound(lookupWatcher_->future().result());
    });
    lookupWatcher_->setFuture(options_.locator->lookup());
}

void ClaudeAgentService::toolFound(std::optional<std::filesystem::path> path)
{
    // The outer optional now holds a value, so toolLookupDone() is true even when the tool was not
    // found and the inner optional is empty.
    toolPath_ = std::move(path);
    std::vector<RequestId> waiting;
    for (const auto& [id, request] : requests_) {
        // Requests cancelled while waiting had waitingForTool cleared, so they are not launched.
        // Requests sent during the search are launched.
        if (request.waitingForTool)
            waiting.push_back(id);
    }
    for (RequestId id : waiting)
        launch(id);
    emit toolLookupFinished();
}

ClaudeAgentService::RequestId ClaudeAgentService::send(const QString& prompt,
                                                       const std::optional<QString>& systemPrompt,
                                                       ChunkHandler onChunk, CompletionHandler onComplete)
{
    const RequestId id = nextId_++;
    requests_.emplace(id, Request{.prompt = prompt,
                                  .systemPrompt = systemPrompt,
                                  .onChunk = std::move(onChunk),
                                  .onComplete = std::move(onComplete),
                                  .process = nullptr,
                                  .waitingForTool = true,
                                  .finishing = false});
    // Once the search is done, a missing tool still goes through launch(), which queues
    // binaryNotFound. Otherwise the request waits, and the search starts if it has not already.
    if (toolPath_)
        launch(id);
    else
        lookUpTool();
    return id;
}

void ClaudeAgentService::launch(RequestId id)
{
    auto& request = requests_.at(id);
    // Cleared first, so that from now on cancel() terminates the process instead of queueing its
    // own completion.
    request.waitingForTool = false;
    const auto path = toolPath();
    if (!path) {
        finishLater(id, AgentError::binaryNotFound());
        return;
    }
    SpawnRequest spawn{
        .program = *path,
        .arguments = toolArguments(request.prompt, request.systemPrompt),
        .environment = toolEnvironment(options_.inheritedEnvironment(), options_.home),
    };
    // These run on the reader's thread. They carry only the id and post the work to this object's
    // thread, where a request that has since ended is simply not found.
    auto onOutput = [this, id](const QString& text) {
        QMetaObject::invokeMethod(this, [this, id, text] { deliverChunk(id, text); }, Qt::QueuedConnection);
    };
    auto onFinish = [this, id](const StreamingProcess::Outcome& outcome) {
        QMetaObject::invokeMethod(this, [this, id, outcome] { deliverOutcome(id, outcome); }, Qt::QueuedConnection);
    };
    std::error_code error;
    request.process = StreamingProcess::start(spawn, std::move(onOutput), std::move(onFinish), options_.timing, error);
    if (!request.process)
        finishLater(id, AgentError::launchFailed(QString::fromStdString(error.message())));
}

void ClaudeAgentService::cancel(RequestId id)
{
    auto it = requests_.find(id);
    // Once a completion is queued nothing more is done. For example, a second cancel of a waiting
    // request returns here.
    if (it == requests_.end() || it->second.finishing)
        return;
    if (it->second.waitingForTool) {
        it->second.waitingForTool = false;
        finishLater(id, AgentError::cancelled());
    } else if (it->second.process) {
        it->second.process->terminate();
    }
}

void ClaudeAgentService::cancelAll()
{
    std::vector<RequestId> ids;
    for (const auto& entry : requests_)
        ids.push_back(entry.first);
    for (RequestId id : ids)
        cancel(id);
}

void ClaudeAgentService::finishLater(RequestId id, std::optional<AgentError> error)
{
    // finishing is set before the call is queued, so a cancel() arriving in between is ignored.
    requests_.at(id).finishing = true;
    QMetaObject::invokeMethod(this, [this, id, error] { finish(id, error); }, Qt::QueuedConnection);
}

void ClaudeAgentService::deliverChunk(RequestId id, const QString& text)
{
    auto it = requests_.find(id);
    if (it == requests_.end() || !it->second.onChunk)
        return;
    // The handler is called through a copy, so it stays valid even if the call changes the entry
    // it came from.
    auto handler = it->second.onChunk;
    handler(text);
}

void ClaudeAgentService::deliverOutcome(RequestId id, const StreamingProcess::Outcome& outcome)
{
    finish(id, errorFor(outcome));
}

void ClaudeAgentService::finish(RequestId id, std::optional<AgentError> error)
{
    // extract() takes the entry out before onComplete runs. Inside the handler, isRunning(id) is
    // false and cancel(id) does nothing, and a second finish() for the same id finds an empty
    // node.
    auto node = requests_.extract(id);
    if (node.empty())
        return;
    if (node.mapped().onComplete)
        node.mapped().onComplete(error);
    // node goes here: the reader has already finished, so joining it is immediate.
}

std::optional<AgentError> ClaudeAgentService::errorFor(const StreamingProcess::Outcome& outcome)
{
    using End = StreamingProcess::Outcome::End;
    // Only a clean exit with code 0 counts as success, even after terminate(). Otherwise a
    // requested terminate outranks the signal or code, so a death by SIGTERM reports cancelled.
    if (outcome.end == End::exited && outcome.code == 0)
        return std::nullopt;
    if (outcome.terminateRequested)
        return AgentError::cancelled();
    if (outcome.end == End::signalled)
        return AgentError::terminatedBySignal(outcome.code, strictUtf8(outcome.standardError));
    return AgentError::nonZeroExit(outcome.code, strictUtf8(outcome.standardError));
}

std::vector<std::string> ClaudeAgentService::toolArguments(const QString& prompt,
                                                           const std::optional<QString>& systemPrompt)
{
    // Each item becomes its own argv entry with no shell in between, so the prompt needs no
    // quoting. The prompt always comes last.
    std::vector<std::string> arguments{"--print", "--output-format", "text"};
    if (systemPrompt) {
        arguments.emplace_back("--append-system-prompt");
        arguments.push_back(systemPrompt->toStdString());
    }
    arguments.push_back(prompt.toStdString());
    return arguments;
}

std::vector<std::string> ClaudeAgentService::toolEnvironment(std::vector<std::string> inherited,
                                                             const std::filesystem::path& home)
{
    std::optional<std::string> inheritedPath;
    std::vector<std::string> result;
    result.reserve(inherited.size() + 2);
    for (auto& entry : inherited) {
        // Only the first PATH entry is kept. Later PATH entries and every HOME entry are dropped,
        // so exactly one of each is appended below.
        if (entry.starts_with("PATH=")) {
            if (!inheritedPath)
                inheritedPath = entry.substr(5);
            continue;
        }
        if (entry.starts_with("HOME="))
            continue;
        result.push_back(std::move(entry));
    }
    // For example, home /home/a with inherited PATH=/usr/bin gives
    // PATH=/home/a/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin. An empty inherited PATH
    // leaves a trailing colon.
    std::string path = home.native() + "/.local/bin:/opt/homebrew/bin:/usr/local/bin";
    if (inheritedPath)
        path += ":" + *inheritedPath;
    result.push_back("HOME=" + home.native());
    result.push_back("PATH=" + path);
    return result;
}

}  // namespace ormelin::advisor
