#pragma once

// A root view model for the shell tests: the advisor's tool is never found and no login
// shell is asked, so nothing outside the test's environment runs.

#include <memory>

#include "advisor/claude_agent_service.h"
#include "advisor/claude_locator.h"
#include "app/root_view_model.h"
#include "platform/environment.h"

namespace ormelin::app::test {

inline std::unique_ptr<advisor::ClaudeAgentService> serviceWithoutTool(const platform::Environment& environment)
{
    advisor::ClaudeLocator::Options locator;
    locator.candidates = {"/nonexistent/ormelin-test/claude"};
    advisor::ClaudeAgentService::Options options;
    options.locator = std::make_shared<advisor::ClaudeLocator>(locator);
    options.home = environment.home;
    options.inheritedEnvironment = [] { return std::vector<std::string>{"PATH=/usr/bin:/bin"}; };
    return std::make_unique<advisor::ClaudeAgentService>(std::move(options));
}

inline std::unique_ptr<RootViewModel> makeRoot(const platform::Environment& environment)
{
    return std::make_unique<RootViewModel>(environment, serviceWithoutTool(environment));
}

}  // namespace ormelin::app::test
