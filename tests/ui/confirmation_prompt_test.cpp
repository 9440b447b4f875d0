// The confirmation a screen waits on: each question is answered once, by going ahead or by
// cancelling; asking again replaces it; what runs on going ahead may ask a new question.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/kit/confirmation_prompt.h"

namespace ormelin::ui {
namespace {

// Tests a prompt that holds one pending question: the action tag it was asked for, its
// Confirmation texts, and callbacks for going ahead and for a second way ahead. Confirm,
// confirmAlternative and cancel each close the question; once it is closed, any later answer runs
// nothing. Each ask replaces the question before it, along with its callbacks and flags, while
// update changes only the texts of a question still open. The changed signal fires on each ask,
// each answer and each update that alters something. This enum only serves as the action tag the
// prompt hands back.
enum class Action { moveToTrash, emptyTrash };

// Every question differs only in its title and whether going ahead is allowed; the message, the
// two lines and the confirm text are the same, so the tests that compare questions turn on these
// two fields.
Confirmation question(const QString& title, bool enabled = true)
{
    return {.title = title,
            .message = "What it does.",
            .lines = {{.label = "Caches", .value = "2 MB"}, {.label = "Total", .value = "2 MB"}},
            .confirmText = "Move to Trash",
            .confirmEnabled = enabled};
}

TEST(ConfirmationPrompt, EachQuestionIsAnsweredOnce)
{
    struct Case {
        const char* name;
        std::function<void(ConfirmationPrompt&)> answer;
        int runs;
    };
    // The second answer in each pair finds the question already closed, so it adds neither a run
    // nor a signal.
    const Case cases[] = {
        {"going ahead runs the action", [](ConfirmationPrompt& p) { p.confirm(); }, 1},
        {"twice runs it once", [](ConfirmationPrompt& p) { p.confirm(); p.confirm(); }, 1},
        {"cancelling runs nothing", [](ConfirmationPrompt& p) { p.cancel(); }, 0},
        {"cancelled, going ahead runs nothing", [](ConfirmationPrompt& p) { p.cancel(); p.confirm(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmationPrompt prompt;
        QSignalSpy changed(&prompt, &ConfirmationPrompt::changed);
        int runs = 0;
        prompt.ask(Action::moveToTrash, question("Move?"), [&] { ++runs; });
        ASSERT_TRUE(prompt.pending());
        EXPECT_EQ(prompt.action<Action>(), Action::moveToTrash);
        c.answer(prompt);
        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(prompt.pending());
        // After an answer the prompt reports no action at all, not the last one asked.
        EXPECT_FALSE(prompt.action<Action>());
        // There is one signal for ask and one for the first answer; in the double-answer cases the
        // count stays at 2.
        EXPECT_EQ(changed.count(), 2);  // asked, answered
        EXPECT_TRUE(prompt.title().isEmpty());
        EXPECT_TRUE(prompt.lines().isEmpty());
    }
}

TEST(ConfirmationPrompt, ShowsTheQuestionAskedLast)
{
    ConfirmationPrompt prompt;
    int first = 0, second = 0;
    prompt.ask(Action::moveToTrash, question("Move?"), [&] { ++first; });
    // Asking again drops the first callback, so only the second runs on confirm.
    prompt.ask(Action::emptyTrash, question("Empty?"), [&] { ++second; });
    EXPECT_EQ(prompt.action<Action>(), Action::emptyTrash);
    EXPECT_EQ(prompt.title(), "Empty?");
    EXPECT_EQ(prompt.confirmText(), "Move to Trash");
    ASSERT_EQ(prompt.lines().size(), 2);
    EXPECT_EQ(prompt.lines()[1], (ConfirmationLine{.label = "Total", .value = "2 MB"}));
    prompt.confirm();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(ConfirmationPrompt, AQuestionNotYetAgreeableWaitsForItsUpdate)
{
    ConfirmationPrompt prompt;
    QSignalSpy changed(&prompt, &ConfirmationPrompt::changed);
    int runs = 0;
    // When going ahead is disabled, confirm is ignored and the question stays pending until an
    // update enables it.
    prompt.ask(Action::emptyTrash, question("Measuring…", false), [&] { ++runs; });
    prompt.confirm();
    EXPECT_TRUE(prompt.pending());
    EXPECT_EQ(runs, 0);

    // An update equal to the open question emits nothing, so the count stays at 1, from the ask.
    prompt.update(question("Measuring…", false));  // the same: nothing to tell
    EXPECT_EQ(changed.count(), 1);
    prompt.update(question("Empty 3 MB?"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(prompt.action<Action>(), Action::emptyTrash);  // the update keeps the action
    EXPECT_TRUE(prompt.confirmEnabled());
    prompt.confirm();
    EXPECT_EQ(runs, 1);

    // An update with no open question does not reopen one.
    prompt.update(question("Too late"));  // nothing is asked: nothing opens
    EXPECT_FALSE(prompt.pending());
}

TEST(ConfirmationPrompt, ASecondWayToGoAheadRunsItsOwnActionOnce)
{
    enum class Way { none, first, second };
    struct Case {
        const char* name;
        QString alternativeText;
        std::function<void(ConfirmationPrompt&)> answer;
        Way ran;
    };
    // Each way closes the question. After confirmAlternative, a later confirm runs nothing, and
    // after confirm, confirmAlternative runs nothing. With empty alternative text,
    // confirmAlternative is a no-op and leaves the question open.
    const Case cases[] = {
        {"the second way", "Force Quit", [](ConfirmationPrompt& p) { p.confirmAlternative(); }, Way::second},
        {"the second way twice", "Force Quit",
         [](ConfirmationPrompt& p) { p.confirmAlternative(); p.confirmAlternative(); p.confirm(); }, Way::second},
        {"the first way", "Force Quit", [](ConfirmationPrompt& p) { p.confirm(); p.confirmAlternative(); }, Way::first},
        {"cancelled", "Force Quit", [](ConfirmationPrompt& p) { p.cancel(); p.confirmAlternative(); }, Way::none},
        {"not offered", "", [](ConfirmationPrompt& p) { p.confirmAlternative(); }, Way::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmationPrompt prompt;
        std::vector<Way> runs;
        auto confirmation = question("Quit?");
        confirmation.alternativeText = c.alternativeText;
        confirmation.alternativeDestructive = true;
        prompt.ask(Action::moveToTrash, confirmation, [&] { runs.push_back(Way::first); },
                   [&] { runs.push_back(Way::second); });
        EXPECT_EQ(prompt.alternativeText(), c.alternativeText);
        c.answer(prompt);
        EXPECT_EQ(runs, c.ran == Way::none ? std::vector<Way>{} : std::vector<Way>{c.ran});
        // Every case with a second way offered ends with the question closed, so pending is true
        // only when the text is empty.
        EXPECT_EQ(prompt.pending(), c.alternativeText.isEmpty()) << "an offer not made leaves the question open";
    }
    // A question without a second way asked after one with it offers none.
    ConfirmationPrompt prompt;
    auto withSecond = question("Quit?");
    withSecond.alternativeText = "Force Quit";
    int second = 0;
    prompt.ask(Action::moveToTrash, withSecond, [] {}, [&] { ++second; });
    // The replacing question brings no second callback and no destructive flag, so the earlier
    // ones do not carry over.
    prompt.ask(Action::emptyTrash, question("Empty?"), [] {});
    prompt.confirmAlternative();
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(prompt.alternativeDestructive());
}

// A question that ends something, either way ahead, opens on Cancel.
TEST(ConfirmationPrompt, CancelIsTheDefaultOfAQuestionThatEndsSomething)
{
    struct Case {
        const char* name;
        bool destructive;
        QString alternativeText;
        bool alternativeDestructive;
        bool cancelIsDefault;
    };
    // Cancel is the default when going ahead is destructive, or when an offered second way is
    // destructive. "Later" is offered but not destructive, so it gives false; with nothing asked
    // the result is also false.
    const Case cases[] = {
        {"a move to the Trash", false, "", false, false},
        {"an emptying for good", true, "", false, true},
        {"a quit beside a force quit", false, "Force Quit", true, true},
        {"a second way that ends nothing", false, "Later", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmationPrompt prompt;
        EXPECT_FALSE(prompt.cancelIsDefault()) << "nothing asked";
        auto confirmation = question("Go?");
        confirmation.destructive = c.destructive;
        confirmation.alternativeText = c.alternativeText;
        confirmation.alternativeDestructive = c.alternativeDestructive;
        prompt.ask(Action::moveToTrash, confirmation, [] {}, [] {});
        EXPECT_EQ(prompt.cancelIsDefault(), c.cancelIsDefault);
    }
}

TEST(ConfirmationPrompt, TheActionMayAskTheNextQuestion)
{
    ConfirmationPrompt prompt;
    int runs = 0;
    // The action asks a new question while confirm is still running, and that question is still
    // pending afterwards. Answering must therefore not wipe out a question that its own action
    // asked.
    prompt.ask(Action::moveToTrash, question("First?"), [&] {
        ++runs;
        prompt.ask(Action::emptyTrash, question("Then?"), [&] { ++runs; });
    });
    prompt.confirm();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(prompt.pending());
    EXPECT_EQ(prompt.title(), "Then?");
    prompt.confirm();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(prompt.pending());
}

}  // namespace
}  // namespace ormelin::ui
