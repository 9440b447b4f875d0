#pragma once

// Fake outside programs for the advisor tests: small shell scripts written into a
// temporary folder, and helpers that collect what the AI tool service hands back.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "advisor/agent_error.h"
#include "advisor/claude_agent_service.h"
#include "advisor/claude_locator.h"
#include "support/fake_program.h"
#include "support/qt_print.h"

namespace ormelin::advisor::test {

namespace fs = std::filesystem;

class FakeTools {
public:
    FakeTools() : root_(dir_.path().toStdString()) {}

    const fs::path& root() const { return root_; }
    fs::path path(const fs::path& relative) const { return root_ / relative; }

    // Writes "#!/bin/sh" and the body to root/relative and gives it the mode.
    fs::path script(const fs::path& relative, const std::string& body, unsigned mode = 0755) const
    {
        const auto file = path(relative);
        return ormelin::test::writeFakeProgram(file.parent_path(), file.filename(), body, fs::perms(mode));
    }

    // A script line that stores its arguments, each followed by a NUL byte, in `file`.
    std::string recordArguments(const std::string& file) const
    {
        return "for a in \"$@\"; do printf '%s\\000' \"$a\"; done > '" + path(file).native() + "'";
    }

    std::optional<std::string> read(const fs::path& relative) const
    {
        std::ifstream in(path(relative), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The arguments stored by recordArguments().
    std::vector<std::string> arguments(const fs::path& relative) const
    {
        std::vector<std::string> result;
        auto text = read(relative).value_or(std::string());
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            result.push_back(text.substr(start, end - start));
        return result;
    }

private:
    QTemporaryDir dir_;
    fs::path root_;
};

// A locator that finds exactly this tool, or (without one) finds nothing and asks no shell.
inline std::shared_ptr<ClaudeLocator> locatorFor(const std::optional<fs::path>& tool)
{
    ClaudeLocator::Options options;
    options.candidates = {tool.value_or("/nonexistent/ormelin-test/claude")};
    return std::make_shared<ClaudeLocator>(options);
}

inline ClaudeAgentService::Options serviceOptions(const std::optional<fs::path>& tool, const fs::path& home,
                                                  std::vector<std::string> environment = {"PATH=/usr/bin:/bin",
                                                                                          "LANG=C.UTF-8"})
{
    ClaudeAgentService::Options options;
    options.locator = locatorFor(tool);
    options.home = home;
    options.inheritedEnvironment = [environment] { return environment; };
    options.timing.terminateGrace = std::chrono::milliseconds(200);
    options.timing.drainLimit = std::chrono::milliseconds(2000);
    return options;
}

// What one send() handed back.
struct Answer {
    QStringList chunks;
    bool completed = false;
    int completions = 0;
    std::optional<AgentError> error;
    int chunksAfterCompletion = 0;

    QString text() const { return chunks.join(QString()); }

    ClaudeAgentService::ChunkHandler chunkHandler()
    {
        return [this](const QString& chunk) {
            if (completed)
                ++chunksAfterCompletion;
            chunks << chunk;
        };
    }
    ClaudeAgentService::CompletionHandler completionHandler()
    {
        return [this](const std::optional<AgentError>& e) {
            completed = true;
            ++completions;
            error = e;
        };
    }
};

}  // namespace ormelin::advisor::test
