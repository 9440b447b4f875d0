/*
 * Checks the text helpers that build the advisor's input: the fixed instructions, the system
 * prompt that appends a screen context's brief, the transcript that flattens earlier messages and
 * the new question into alternating User/Assistant turns, and UTF-8 byte truncation. Size limits
 * are measured in UTF-8 bytes, not characters. The tests pin what is lost when a limit is hit: a
 * huge brief is cut, whole old turns are dropped, and only a question too long to fit alone is cut
 * mid-text.
 */
#include <gtest/gtest.h>

#include "advisor/agent_prompt.h"

namespace ormelin::advisor {
namespace {

// Shorthand so the case tables below read as plain role and text pairs.
AgentMessage message(AgentMessage::Role role, QString text)
{
    return AgentMessage::make(role, std::move(text));
}

TEST(AgentPrompt, InstructionsAreTheFixedLineOf568Characters)
{
    const QString instructions = advisorInstructions();
    // The length is checked exactly, so even a one-character change to the wording fails this
    // test.
    EXPECT_EQ(instructions.size(), 568);
    EXPECT_FALSE(instructions.contains(u'\n'));
    EXPECT_TRUE(instructions.startsWith("You are Ormelin's built-in advisor: an expert at Linux desktop cleanup"));
    EXPECT_TRUE(instructions.contains(
        "end with a one-line verdict (\"Safe to clean\", \"Keep\", \"Review first\"). Keep responses under 180 words"));
    EXPECT_TRUE(instructions.endsWith("Plain text, no markdown headers."));
}

TEST(AgentPrompt, SystemPromptAddsTheBriefOfAContextButNotItsTitle)
{
    // Without a context the system prompt is the bare instructions, with nothing appended.
    EXPECT_EQ(systemPrompt(std::nullopt), advisorInstructions());
    const AgentContext context{.title = "Caches", .systemBrief = "User caches: 2.1 GB in 40 folders."};
    EXPECT_EQ(systemPrompt(context),
              advisorInstructions() + "\n\nCurrent item the user is asking about:\nUser caches: 2.1 GB in 40 folders.");
    // Only the brief is appended under the heading; the title must not show up as a line of its
    // own.
    EXPECT_FALSE(systemPrompt(context).contains("Caches\n"));
}

TEST(AgentPrompt, SystemPromptWithAHugeBriefStaysWithinOneArgument)
{
    // 300,000 copies of ü take 600,000 bytes in UTF-8, so the brief has to be cut for the prompt
    // to fit maxArgumentBytes, while the instructions and heading stay whole.
    const AgentContext context{.title = "Everything", .systemBrief = QString(300'000, u'ü')};
    const QString prompt = systemPrompt(context);
    EXPECT_LE(prompt.toUtf8().size(), maxArgumentBytes);
    EXPECT_TRUE(prompt.startsWith(advisorInstructions() + "\n\nCurrent item the user is asking about:\nüü"));
}

TEST(AgentPrompt, TranscriptFlattensTheConversation)
{
    using Role = AgentMessage::Role;
    struct Case {
        const char* name;
        QList<AgentMessage> earlier;
        QString question;
        QString expected;
    };
    // Messages with the system role are the context chips, and transcript skips them wherever they
    // sit. Each turn is prefixed by its role, turns are separated by one blank line, and the text
    // ends with a bare "Assistant:". Message text is copied as is, so "ok\n" yields three line
    // breaks before the next turn.
    const Case cases[] = {
        {"first question", {}, "Is it safe?", "User: Is it safe?\n\nAssistant:"},
        {"chips are left out",
         {message(Role::system, "Caches"), message(Role::user, "Is it safe?"), message(Role::assistant, "Yes.")},
         "Why?",
         "User: Is it safe?\n\nAssistant: Yes.\n\nUser: Why?\n\nAssistant:"},
        {"a chip between turns",
         {message(Role::user, "a"), message(Role::assistant, "b"), message(Role::system, "Logs"),
          message(Role::user, "c"), message(Role::assistant, "d")},
         "e",
         "User: a\n\nAssistant: b\n\nUser: c\n\nAssistant: d\n\nUser: e\n\nAssistant:"},
        {"texts with line breaks stay as they are",
         {message(Role::user, "two\nlines"), message(Role::assistant, "ok\n")},
         "-- \"quoted\"",
         "User: two\nlines\n\nAssistant: ok\n\n\nUser: -- \"quoted\"\n\nAssistant:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(transcript(c.earlier, c.question), c.expected);
    }
}

TEST(AgentPrompt, LongConversationsDropTheOldestTurnsWhole)
{
    using Role = AgentMessage::Role;
    // Each padded turn is over 60,000 bytes, so under a 100,000-byte limit only one of them fits
    // beside the short newest answer and the question.
    const QString big(60'000, u'a');
    const QList<AgentMessage> earlier{
        message(Role::user, "oldest " + big), message(Role::assistant, "old answer " + big),
        message(Role::user, "newer " + big),  message(Role::assistant, "newest answer"),
    };
    const QString prompt = transcript(earlier, "Why?", 100'000);
    EXPECT_LE(prompt.toUtf8().size(), 100'000);
    // The two oldest turns are dropped whole, and the newer question survives untouched.
    EXPECT_EQ(prompt, "User: newer " + big + "\n\nAssistant: newest answer\n\nUser: Why?\n\nAssistant:");

    // No turn is ever cut in the middle: one that does not fit goes with all before it.
    const QString tight = transcript(earlier, "Why?", 200);
    // The result is 48 bytes: the newest answer, the question and the closing "Assistant:". The
    // 60,012-byte "User: newer" turn cannot fit in 200, so it goes together with everything older.
    EXPECT_EQ(tight, "Assistant: newest answer\n\nUser: Why?\n\nAssistant:");
}

TEST(AgentPrompt, AQuestionTooLongOnItsOwnIsCutBetweenCharacters)
{
    // Four-byte characters (a surrogate pair each) must not be split.
    QString question;
    // 40,000 characters of four UTF-8 bytes each make 160,000 bytes, far past the 100,000 limit
    // even with no earlier turns.
    for (int i = 0; i < 40'000; ++i)
        question += QString::fromUcs4(U"\U0001F600");
    const QString prompt = transcript({}, question, 100'000);
    const QByteArray bytes = prompt.toUtf8();
    EXPECT_LE(bytes.size(), 100'000);
    // Less than one four-byte character's worth of room may be left unused.
    EXPECT_GT(bytes.size(), 100'000 - 4);
    EXPECT_TRUE(prompt.startsWith("User: \U0001F600"));
    // The closing "Assistant:" survives, so the cut comes out of the question, and the question
    // still ends on a whole character.
    EXPECT_TRUE(prompt.endsWith(QString::fromUcs4(U"\U0001F600") + "\n\nAssistant:"));
    EXPECT_FALSE(prompt.contains(QChar(QChar::ReplacementCharacter)));
}

TEST(AgentPrompt, TruncationCountsUtf8Bytes)
{
    struct Case {
        QString text;
        qsizetype maxBytes;
        QString expected;
    };
    // Cutting stops at the first character that does not fit, so "€x" at 2 bytes gives an empty
    // string rather than skipping ahead to x. A limit of zero or below gives an empty string.
    const Case cases[] = {
        {"abc", 10, "abc"},
        {"abc", 2, "ab"},
        {"aé", 2, "a"},       // é takes two bytes
        {"aé", 3, "aé"},
        {"€x", 2, ""},        // € takes three
        {"", 0, ""},
        {"abc", -5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.maxBytes));
        EXPECT_EQ(truncatedToUtf8Bytes(c.text, c.maxBytes), c.expected);
    }
}

}  // namespace
}  // namespace ormelin::advisor
