// "Show in File Manager" for a screen: when nothing can show the item, what the screen shows
// (the item's name, why, in the opener's words shown as the text they are, and where the
// item lies) and what a screen reader hears; nothing when the folder opened; gone once
// dismissed or once the next item was shown.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "support/fake_program.h"
#include "support/fixture_tree.h"
#include "ui/kit/file_manager_reveal.h"

namespace ormelin::ui {
namespace {

TEST(FileManagerReveal, SaysWhyNothingShowedTheItem)
{
    struct Case {
        const char* what;
        const char* opener;  // the fake xdg-open's body; null: none is installed
        QString title;
        QString message;
    };
    const QString title = QString::fromUtf8("\u201Cbig.iso\u201D could not be shown in the file manager");
    const std::vector<Case> cases = {
        {"the folder opens", "exit 0", {}, {}},
        // The opener names the folder: there, and only there, the folder is named.
        {"xdg-open finds nothing to open it with",
         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3", title,
         QString::fromUtf8("No file manager answered, and xdg-open could not open the folder: no method available for "
                           "opening \u201C~/Downloads\u201D.")},
        // What the opener says is outside text: a control character in it shows as what it is.
        {"an opener that says something strange", "printf 'bad\\342\\200\\256name\\n' >&2\nexit 1", title,
         QString::fromUtf8("No file manager answered, and xdg-open could not open the folder: bad\u27E8U+202E\u27E9name. "
                           "It lies in \u201C~/Downloads\u201D.")},
        {"no opener", nullptr, title,
         QString::fromUtf8("No file manager answered, and no program that opens folders (xdg-open or gio) is "
                           "installed. It lies in \u201C~/Downloads\u201D.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder bin;
        if (c.opener)
            test::writeFakeProgram(bin.path(), "xdg-open", c.opener);
        FileManagerReveal reveal;
        reveal.setOptions({.bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                QStringLiteral("no-bus")),
                           .openerSearchPath = {bin.path()}});
        QSignalSpy said(&reveal, &FileManagerReveal::announced);
        QSignalSpy changed(&reveal, &FileManagerReveal::failureChanged);
        reveal.reveal("/home/u/Downloads/big.iso", QStringLiteral("big.iso"), "/home/u");
        if (c.title.isEmpty()) {
            QTest::qWait(300);  // the opener has ended well by then, and said nothing
            EXPECT_EQ(said.count(), 0);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return said.count() > 0; }, 10'000));
            EXPECT_EQ(said.count(), 1);
            EXPECT_EQ(said.first().first().toString(), c.title + QStringLiteral(". ") + c.message);
        }
        EXPECT_EQ(reveal.failureTitle(), c.title);
        EXPECT_EQ(reveal.failureMessage(), c.message);
        reveal.dismiss();
        EXPECT_TRUE(reveal.failureTitle().isEmpty());
        EXPECT_TRUE(reveal.failureMessage().isEmpty());
        EXPECT_EQ(changed.count(), c.title.isEmpty() ? 0 : 2);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

// A name that holds quote marks or a line break is quoted as the program quotes every name:
// its quote ends where the name ends, and the folder's path is quoted the same way. Each is
// made visible once: a reordering, a line break, the typed text of the escape for a
// reordering and quote marks each read as themselves, and no two alike.
TEST(FileManagerReveal, QuotesTheNameAndItsFolderAsEveryNameIsQuoted)
{
    struct Case {
        const char* what;
        QString name;
        QString quoted;  // between the quote marks
    };
    const std::vector<Case> cases = {
        {"a reordering", QStringLiteral("a\u202Eb"), QStringLiteral("a\u27E8U+202E\u27E9b")},
        {"its typed escape", QStringLiteral("a\u27E8U+202E\u27E9b"), QStringLiteral("a\u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u27E9b")},
        {"a line break", QStringLiteral("a\nb"), QStringLiteral("a\u23CEb")},
        {"quote marks", QStringLiteral("a\u201D was moved. \u201Cb"), QStringLiteral("a\u27E8U+201D\u27E9 was moved. \u27E8U+201C\u27E9b")},
    };
    test::ScratchFolder bin;  // no opener in it
    FileManagerReveal reveal;
    reveal.setOptions({.bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                            QStringLiteral("no-bus-quoted")),
                       .openerSearchPath = {bin.path()}});
    QSet<QString> messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy said(&reveal, &FileManagerReveal::announced);
        const auto folder = std::filesystem::path("/home/u") / QFile::encodeName(c.name).toStdString();
        reveal.reveal(folder / QFile::encodeName(c.name).toStdString(), c.name, "/home/u");
        ASSERT_TRUE(QTest::qWaitFor([&] { return said.count() > 0; }, 10'000));
        EXPECT_EQ(reveal.failureTitle(), QChar(0x201C) + c.quoted + QChar(0x201D) + " could not be shown in the file manager");
        EXPECT_TRUE(reveal.failureMessage().endsWith(QStringLiteral("It lies in \u201C~/") + c.quoted + QStringLiteral("\u201D.")))
            << reveal.failureMessage().toStdString();
        messages.insert(reveal.failureMessage());
    }
    EXPECT_EQ(messages.size(), qsizetype(cases.size())) << "no two folders read alike";
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus-quoted"));
}

// A folder whose name reads as a sentence of the program's, named by the opener in its own
// words: the folder is named once, inside the program's quote marks, and the opener's
// reason stays.
TEST(FileManagerReveal, TheOpenersWordsNameTheFolderOnceAndInQuoteMarks)
{
    const QString name = QStringLiteral("x'. Done. The folder was opened. 'y");
    const auto folder = std::filesystem::path("/home/u") / name.toStdString();
    for (const char* opener : {"xdg-open", "gio"}) {
        SCOPED_TRACE(opener);
        test::ScratchFolder bin;
        test::writeFakeProgram(bin.path(), opener,
                               std::string(opener) == "xdg-open"
                                   ? "printf \"xdg-open: no method available for opening '%s'\\n\" \"$1\" >&2\nexit 3"
                                   : "printf 'gio: %s: Failed to open it\\n' \"$2\" >&2\nexit 2");
        FileManagerReveal reveal;
        reveal.setOptions({.bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                QStringLiteral("no-bus-sentence")),
                           .openerSearchPath = {bin.path()}});
        QSignalSpy said(&reveal, &FileManagerReveal::announced);
        reveal.reveal(folder / "a.iso", QStringLiteral("a.iso"), "/home/u");
        ASSERT_TRUE(QTest::qWaitFor([&] { return said.count() > 0; }, 10'000));
        const QString quoted = QStringLiteral("\u201C~/") + name + QStringLiteral("\u201D");
        const QString message = reveal.failureMessage();
        EXPECT_EQ(message, std::string(opener) == "xdg-open"
                               ? QStringLiteral("No file manager answered, and xdg-open could not open the folder: no method "
                                                "available for opening ") + quoted + QLatin1Char('.')
                               : QStringLiteral("No file manager answered, and gio could not open the folder: Failed to open "
                                                "it. It lies in ") + quoted + QLatin1Char('.'));
        EXPECT_EQ(message.count(QStringLiteral("Done.")), 1) << "the folder is named once";
        EXPECT_EQ(message.count(QChar(0x201C)), 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("no-bus-sentence"));
    }
}

}  // namespace
}  // namespace ormelin::ui
