/*
 * Checks prefersSoftwareRenderer against a table of cases, each giving a platform name, whether a
 * renderer was chosen and the device entries to build. Each case builds its own fixture folder
 * from those entries and passes its root in. The table counts a render node or an nvidiactl node
 * as a graphics device, and not an empty dri folder or a lone card0 node.
 */
#include <gtest/gtest.h>

#include "app/resource_limits.h"
#include "support/fixture_tree.h"

namespace ormelin::app {
namespace {

using ormelin::test::FixtureEntry;
using ormelin::test::FixtureTree;
using ormelin::test::Folder;
using ormelin::test::Text;

// The software renderer is chosen only where OpenGL could not reach a graphics device, on
// a platform that would draw with OpenGL, and when nobody chose a renderer.
TEST(ResourceLimits, SoftwareRendererOnlyWithoutAGraphicsDevice)
{
    struct Case {
        const char* name;
        const char* platform;
        bool rendererChosen;
        std::vector<FixtureEntry> devices;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"X without devices", "xcb", false, {}, true},
        {"X with an empty dri folder", "xcb", false, {{"dri", Folder{}}}, true},
        {"X with a display node only", "xcb", false, {{"dri/card0", Text{""}}}, true},
        {"X with a render node", "xcb", false, {{"dri/card0", Text{""}}, {"dri/renderD128", Text{""}}}, false},
        {"X with the NVIDIA driver", "xcb", false, {{"nvidiactl", Text{""}}}, false},
        {"Wayland without devices", "wayland", false, {}, true},
        {"Wayland with a render node", "wayland-egl", false, {{"dri/renderD129", Text{""}}}, false},
        {"a renderer chosen in the environment", "xcb", true, {}, false},
        {"offscreen draws in software anyway", "offscreen", false, {}, false},
        {"minimal draws in software anyway", "minimal", false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree per case, so one row's device entries never reach the next row.
        FixtureTree devices;
        for (const auto& entry : c.devices)
            devices.add(entry);
        EXPECT_EQ(prefersSoftwareRenderer(QString::fromLatin1(c.platform), c.rendererChosen, devices.root()),
                  c.expected);
    }
}

}  // namespace
}  // namespace ormelin::app
