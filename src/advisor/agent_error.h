#pragma once

#include <QString>

namespace ormelin::advisor {

// Why an answer of the AI tool failed. description() is the text the user sees.
class AgentError {
public:
    enum class Kind {
        launchFailed,        // the child process did not start
        nonZeroExit,         // the tool ended with an exit status other than 0
        binaryNotFound,      // the tool is not installed
        terminatedBySignal,  // the tool was killed by a signal it did not handle
        cancelled,           // the caller ended the request (the conversation was cleared)
    };

    static AgentError launchFailed(QString reason);
    static AgentError nonZeroExit(int status, QString standardError);
    static AgentError binaryNotFound();
    static AgentError terminatedBySignal(int signal, QString standardError);
    static AgentError cancelled();

    Kind kind() const { return kind_; }
    // The exit status or the signal number; 0 for the other kinds.
    int code() const { return code_; }
    // The launch error's description or the tool's standard-error text.
    const QString& detail() const { return detail_; }

    QString description() const;

    friend bool operator==(const AgentError&, const AgentError&) = default;

private:
    AgentError(Kind kind, int code, QString detail) : kind_(kind), code_(code), detail_(std::move(detail)) {}

    Kind kind_;
    int code_ = 0;
    QString detail_;
};

}  // namespace ormelin::advisor
