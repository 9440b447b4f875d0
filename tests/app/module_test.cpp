/*
 * Checks the module table against the sidebar: in allModules order each module has the expected
 * title and section and a non-empty symbol. It also checks that moduleFromTitle turns only an
 * exact title back into its module.
 */
#include <gtest/gtest.h>

#include "app/module.h"

namespace ormelin::app {
namespace {

TEST(Module, TitlesSymbolsAndSectionsInSidebarOrder)
{
    const char* titles[] = {"Quick Boost", "Deep Clean", "Tune Up", "Apps", "Stash", "Disk Map",
                            "Toolkit", "AI Assistant", "Dashboard"};
    // The first six modules sit in section 1 and the last three (Toolkit, AI Assistant, Dashboard)
    // in section 2.
    const int sections[] = {1, 1, 1, 1, 1, 1, 2, 2, 2};
    for (std::size_t i = 0; i < allModules.size(); ++i) {
        auto module = allModules[i];
        EXPECT_EQ(moduleTitle(module).toStdString(), titles[i]);
        EXPECT_EQ(moduleSection(module), sections[i]);
        EXPECT_FALSE(moduleSymbol(module).isEmpty());
    }
}

TEST(Module, CreationFromTextAcceptsExactTitlesOnly)
{
    struct Case {
        const char* text;
        std::optional<Module> expected;
    };
    // Only an exact title matches: a lowercase copy, the empty string, the joined-up spelling and
    // a trailing space all give nullopt.
    const Case cases[] = {
        {"Quick Boost", Module::quickBoost}, {"Disk Map", Module::diskMap}, {"AI Assistant", Module::aiAssistant},
        {"quick boost", std::nullopt},      {"", std::nullopt},            {"quickBoost", std::nullopt},
        {"Quick Boost ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(moduleFromTitle(QString::fromUtf8(c.text)), c.expected);
    }
}

}  // namespace
}  // namespace ormelin::app
