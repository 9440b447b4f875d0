// "Show in File Manager" for a screen: when nothing can show the item, what the screen shows
// (the item's name, why, in the opener's words shown as the text they are, and where the
// item lies) and what a screen reader hears; nothing when the folder opened; gone once
// dismissed or once the next item was shown.
#include <gtest/gtest.h>

#include <QDBusConnection>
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
        {"xdg-open finds nothing to open it with",
         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3", title,
         QString::fromUtf8("No file manager answered, and xdg-open could not open the folder: no method available for "
                           "opening '/home/u/Downloads'. It lies in \u201C~/Downloads\u201D.")},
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
// its quote ends where the name ends, and the folder's path is quoted the same way.
TEST(FileManagerReveal, QuotesTheNameAndItsFolderAsEveryNameIsQuoted)
{
    test::ScratchFolder bin;  // no opener in it
    FileManagerReveal reveal;
    reveal.setOptions({.bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                            QStringLiteral("no-bus-quoted")),
                       .openerSearchPath = {bin.path()}});
    QSignalSpy said(&reveal, &FileManagerReveal::announced);
    reveal.reveal("/home/u/a\u201D b/x\u201D was moved.\niso", QString::fromUtf8("x\u201D was moved.\niso"), "/home/u");
    ASSERT_TRUE(QTest::qWaitFor([&] { return said.count() > 0; }, 10'000));
    EXPECT_EQ(reveal.failureTitle(),
              QString::fromUtf8("\u201Cx\u27E8U+201D\u27E9 was moved.\u23CEiso\u201D could not be shown in the file manager"));
    EXPECT_TRUE(reveal.failureMessage().endsWith(QString::fromUtf8("It lies in \u201C~/a\u27E8U+201D\u27E9 b\u201D.")))
        << reveal.failureMessage().toStdString();
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus-quoted"));
}

}  // namespace
}  // namespace ormelin::ui
