/*
 * Builds the fixed-word gadgets of the Tune Up screens, one function per screen, each returning a
 * fresh value that QML reads through the gadgets' MEMBER properties. Most words are literals; the
 * services and maintenance descriptions insert the platform's word for the computer, so they are
 * put together at call time. Any field a function leaves out stays an empty QString.
 */
#include "screens/tuneup/tune_up_texts.h"

#include "platform/platform_words.h"

namespace ormelin::screens::tuneup {

PerformanceOverviewTexts performanceOverviewTexts()
{
    // Designated initializers must follow the struct's member order; reordering a field here
    // without reordering it in the struct breaks the build.
    return {
        .title = "Tune Up",
        .subtitle = "Inspect memory, processes, and what launches at login.",
        .inspectTitle = "Take a look inside",
        .inspectMessage = "Find out what's using memory and CPU, and what launches at login.",
        .inspectButton = "Inspect",
        .memoryEyebrow = "Memory",
        .used = "used",
        .freeUpRam = "Free Up RAM",
        .topProcesses = "Top processes",
        .seeAll = "See all",
        .noProcesses = "Run an inspection to see what's using memory.",
        .tuneUps = "Tune-ups",
    };
}

PerformanceTexts performanceTexts()
{
    return {.back = "Overview"};
}

ProcessListTexts processListTexts()
{
    return {
        .title = "Top Processes",
        .sortedBy = "Sorted by RSS",
        .nameColumn = "Name",
        .pidColumn = "PID",
        .rssColumn = "RSS",
        .quitColumn = "Quit",
    };
}

LoginItemsTexts loginItemsTexts()
{
    return {
        .title = "Login Items",
        .subtitle = "Apps and helpers configured to launch at login.",
    };
}

LaunchAgentsTexts launchAgentsTexts()
{
    // The description names both folders the screen lists, /etc/systemd and
    // ~/.config/systemd/user.
    return {
        .title = "Services & Timers",
        .description = QStringLiteral("systemd units and timers: every one enabled to start with your session or the ")
                       + platform::platformWords().computer
                       + QStringLiteral(", and all in /etc/systemd and ~/.config/systemd/user, whatever their state."),
    };
}

MaintenanceTasksTexts maintenanceTasksTexts()
{
    // Built from three parts, so it changes with the platform's word for the computer.
    return {
        .title = "Maintenance Tasks",
        .description = QStringLiteral("One-tap housekeeping for your ") + platform::platformWords().computer
                       + QStringLiteral(". Tasks marked with a lock require your admin password."),
        .run = "Run",
    };
}

}  // namespace ormelin::screens::tuneup
