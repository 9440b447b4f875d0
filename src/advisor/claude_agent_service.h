#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include "advisor/agent_error.h"
#include "advisor/claude_locator.h"
#include "advisor/streaming_process.h"

namespace ormelin::advisor {

// The link to the outside `claude` command-line tool. Every send() runs the tool once as
// a child process with a fixed command line, streams its standard output back as text and
// reports the end of the answer, or why it failed. It keeps no conversation of its own.
// Lives on the GUI thread; its handlers are always called there.
class ClaudeAgentService : public QObject {
    Q_OBJECT

public:
    using AgentError = advisor::AgentError;
    using ChunkHandler = std::function<void(const QString& text)>;
    using CompletionHandler = std::function<void(const std::optional<AgentError>& error)>;
    using RequestId = quint64;

    struct Options {
        std::shared_ptr<ClaudeLocator> locator;  // default: the locator of this process
        std::filesystem::path home;              // default: HOME of the process environment
        // The environment the tool's environment is made from; default: this process's.
        std::function<std::vector<std::string>()> inheritedEnvironment;
        StreamingProcess::Timing timing;
    };

    explicit ClaudeAgentService(QObject* parent = nullptr);
    explicit ClaudeAgentService(Options options, QObject* parent = nullptr);
    // Ends every tool process that still runs (SIGTERM, SIGKILL after the grace period)
    // and waits for it. No handler is called afterwards.
    ~ClaudeAgentService() override;

    // Starts looking for the tool (once; later calls do nothing). toolLookupFinished()
    // follows on the GUI thread, which is never blocked by the search.
    void lookUpTool();
    bool toolLookupDone() const { return toolPath_.has_value(); }
    // The tool's path once the search is done: absent when the tool was not found.
    std::optional<std::filesystem::path> toolPath() const { return toolPath_.value_or(std::nullopt); }

    // Starts one answer and returns at once. onChunk gets each piece of answer text in
    // order, onComplete is called exactly once after the last piece, with no error on
    // success. Both run on the GUI thread, never from inside send().
    RequestId send(const QString& prompt, const std::optional<QString>& systemPrompt, ChunkHandler onChunk,
                   CompletionHandler onComplete);
    // Ends the answer: its process is terminated, and its completion reports
    // AgentError::cancelled unless the tool still ended successfully. Unknown ids are ignored.
    void cancel(RequestId id);
    void cancelAll();
    bool isRunning(RequestId id) const { return requests_.contains(id); }

    // The arguments after the program name: --print --output-format text
    // [--append-system-prompt SYSTEM] PROMPT, each UTF-8 and unquoted.
    static std::vector<std::string> toolArguments(const QString& prompt, const std::optional<QString>& systemPrompt);
    // The inherited environment with HOME set to the home folder and PATH set to the tool's
    // usual install folders followed by the inherited PATH (when there is one, even empty).
    static std::vector<std::string> toolEnvironment(std::vector<std::string> inherited,
                                                    const std::filesystem::path& home);
    // The error an ended tool process gives, or none when it succeeded.
    static std::optional<AgentError> errorFor(const StreamingProcess::Outcome& outcome);

signals:
    void toolLookupFinished();

private:
    struct Request {
        QString prompt;
        std::optional<QString> systemPrompt;
        ChunkHandler onChunk;
        CompletionHandler onComplete;
        std::unique_ptr<StreamingProcess> process;
        bool waitingForTool = true;
        bool finishing = false;  // its completion has been queued
    };

    void toolFound(std::optional<std::filesystem::path> path);
    void launch(RequestId id);
    void finishLater(RequestId id, std::optional<AgentError> error);
    void deliverChunk(RequestId id, const QString& text);
    void deliverOutcome(RequestId id, const StreamingProcess::Outcome& outcome);
    void finish(RequestId id, std::optional<AgentError> error);

    Options options_;
    std::optional<std::optional<std::filesystem::path>> toolPath_;
    QFutureWatcher<std::optional<std::filesystem::path>>* lookupWatcher_ = nullptr;
    RequestId nextId_ = 1;
    std::map<RequestId, Request> requests_;
};

}  // namespace ormelin::advisor
