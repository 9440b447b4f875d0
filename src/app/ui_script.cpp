/*
 * Turns "verb:argument" strings into UiStep records and then plays them against a UiDriver.
 * parseUiSteps reads the whole script before anything runs, so a malformed step fails without
 * touching the window. runUiSteps sends each step to the driver call for its verb and waits for
 * the window to settle before the next. Both stop at the first bad step and report it through the
 * optional error string.
 */
#include "app/ui_script.h"

#include "app/ui_driver.h"

namespace ormelin::app {

namespace {

// Matches the word case-sensitively against a fixed table built once, so "Press" or any word
// outside the eight gives nullopt.
std::optional<UiStep::Verb> verbNamed(const QString& word)
{
    using Verb = UiStep::Verb;
    static const QList<std::pair<QString, Verb>> verbs = {
        {QStringLiteral("press"), Verb::press}, {QStringLiteral("double"), Verb::doubleClick},
        {QStringLiteral("right"), Verb::rightClick}, {QStringLiteral("hover"), Verb::hover},
        {QStringLiteral("wait"), Verb::wait},     {QStringLiteral("gone"), Verb::gone},
        {QStringLiteral("type"), Verb::type},     {QStringLiteral("sleep"), Verb::sleep},
    };
    for (const auto& [name, verb] : verbs) {
        if (name == word)
            return verb;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QList<UiStep>> parseUiSteps(const QStringList& steps, QString* error)
{
    QList<UiStep> parsed;
    for (const QString& text : steps) {
        // Only the first colon splits, so later colons stay in the argument: "type:search=a:b"
        // gives verb "type" and argument "search=a:b". With no colon, or a colon first, there is
        // no verb.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        const auto verb = colon > 0 ? verbNamed(text.left(colon)) : std::nullopt;
        QString argument = colon > 0 ? text.mid(colon + 1) : QString();
        // An empty argument such as "press:" is rejected like an unknown verb.
        if (!verb || argument.isEmpty()) {
            if (error)
                *error = QStringLiteral("cannot read the step \"%1\"").arg(text);
            return std::nullopt;
        }
        UiStep step;
        step.verb = *verb;
        if (*verb == UiStep::Verb::sleep) {
            bool ok = false;
            // "sleep:250" gives 250; "sleep:abc" fails conversion and "sleep:-5" is negative, so
            // both stop the parse.
            step.milliseconds = argument.toInt(&ok);
            if (!ok || step.milliseconds < 0) {
                if (error)
                    *error = QStringLiteral("\"%1\" is not a number of milliseconds").arg(argument);
                return std::nullopt;
            }
        } else if (*verb == UiStep::Verb::type) {
            // Only the first '=' splits, so the text may hold '=' or be empty: "type:query="
            // clears the field. "type:=x" (no name) and "type:query" (no '=') are rejected.
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            if (equals <= 0) {
                if (error)
                    *error = QStringLiteral("\"%1\" needs NAME=TEXT").arg(text);
                return std::nullopt;
            }
            step.target = argument.left(equals);
            step.text = argument.mid(equals + 1);
        } else {
            step.target = argument;
        }
        parsed.append(step);
    }
    return parsed;
}

bool runUiSteps(UiDriver& driver, const QList<UiStep>& steps, int timeoutMs, QString* error)
{
    const UiDriver::Timeout timeout{timeoutMs};
    for (const UiStep& step : steps) {
        bool done = false;
        switch (step.verb) {
        case UiStep::Verb::press: done = driver.press(step.target, timeout); break;
        case UiStep::Verb::doubleClick: done = driver.doubleClick(step.target, timeout); break;
        case UiStep::Verb::rightClick: done = driver.rightClick(step.target, timeout); break;
        case UiStep::Verb::hover: done = driver.hover(step.target, timeout); break;
        case UiStep::Verb::wait: done = driver.waitFor(step.target, timeout); break;
        case UiStep::Verb::gone: done = driver.waitGone(step.target, timeout); break;
        case UiStep::Verb::type: done = driver.type(step.target, step.text, timeout); break;
        case UiStep::Verb::sleep:
            // Sleep cannot fail by itself, but it still goes through the settle wait below.
            driver.spin(UiDriver::Timeout{step.milliseconds});
            done = true;
            break;
        }
        // The step's consequences (state changes, transitions) come to rest before the next.
        if (!done || !driver.waitSettled(timeout)) {
            // The message is the driver's last error rather than the step's text, and the
            // remaining steps never run.
            if (error)
                *error = driver.lastError();
            return false;
        }
    }
    return true;
}

}  // namespace ormelin::app
