/*
 * Builds the failure values of a tool run and the text the user sees for them. Each factory fixes
 * the kind, stores an exit status or signal number as code (0 for the other kinds) and the launch
 * reason or standard-error text as detail. description() picks a sentence by kind and appends the
 * detail, unchanged, where the kind has one.
 */
#include "advisor/agent_error.h"

#include "platform/platform_words.h"

#include <cstring>

namespace ormelin::advisor {

namespace {

// "SIGKILL" for 9; the number alone where the C library has no name for it.
QString signalName(int signal)
{
    // sigabbrev_np returns the abbreviation without "SIG", or null for an unknown number, so 9
    // gives "SIGKILL" and an unknown number such as 999 gives "999".
    if (const char* abbreviation = ::sigabbrev_np(signal))
        return QStringLiteral("SIG") + QString::fromLatin1(abbreviation);
    return QString::number(signal);
}

}  // namespace

AgentError AgentError::launchFailed(QString reason)
{
    return AgentError(Kind::launchFailed, 0, std::move(reason));
}

AgentError AgentError::nonZeroExit(int status, QString standardError)
{
    return AgentError(Kind::nonZeroExit, status, std::move(standardError));
}

AgentError AgentError::binaryNotFound()
{
    return AgentError(Kind::binaryNotFound, 0, {});
}

AgentError AgentError::terminatedBySignal(int signal, QString standardError)
{
    return AgentError(Kind::terminatedBySignal, signal, std::move(standardError));
}

AgentError AgentError::cancelled()
{
    return AgentError(Kind::cancelled, 0, {});
}

QString AgentError::description() const
{
    switch (kind_) {
    case Kind::launchFailed:
        return QStringLiteral("Failed to launch claude: ") + detail_;
    case Kind::nonZeroExit:
        // The detail is appended as it is: status 2 with "bad flag\n" gives "claude exited with
        // code 2. bad flag\n".
        return QStringLiteral("claude exited with code %1. ").arg(code_) + detail_;
    case Kind::binaryNotFound:
        return QStringLiteral("Couldn't find the `claude` CLI on this ") + platform::platformWords().computer
               + QStringLiteral(". Install it from https://claude.ai/code and make sure it's on $PATH.");
    case Kind::terminatedBySignal:
        return QStringLiteral("claude was killed by signal %1 (%2). ").arg(code_).arg(signalName(code_)) + detail_;
    case Kind::cancelled:
        return QStringLiteral("The answer was cancelled.");
    }
    // Reached only for a kind value outside the enum.
    return {};
}

}  // namespace ormelin::advisor
