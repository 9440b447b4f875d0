/*
 * Runs the QML quick tests of the ui_qml suite. Setup holds a scratch home for the whole process,
 * sets up the kit and registers TestPrompt under OrmelinTest 1.0 once the application exists, and
 * adds qrc:/ as an import path to each engine. TestPrompt wraps a real ConfirmationPrompt: QML
 * writes the question properties, each questionChanged rebuilds them into a Confirmation for the
 * prompt, and writing pending asks or withdraws. Answers are counted from the prompt's callbacks
 * and its changed signal, and each count change emits answered.
 */
#include "support/scratch_home.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/kit.h"

#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

// A view model's question as the dialog tests put it: a real ConfirmationPrompt, asked
// (`pending`) and updated while open from the properties below, that counts its answers.
// Setting `pending` to false withdraws the question, which is no answer.
class TestPrompt : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)
    Q_PROPERTY(bool pending READ pending WRITE setPending NOTIFY answered)
    Q_PROPERTY(bool destructive MEMBER destructive NOTIFY questionChanged)
    Q_PROPERTY(bool confirmEnabled MEMBER confirmEnabled NOTIFY questionChanged)
    Q_PROPERTY(QString alternativeText MEMBER alternativeText NOTIFY questionChanged)
    Q_PROPERTY(bool alternativeDestructive MEMBER alternativeDestructive NOTIFY questionChanged)
    Q_PROPERTY(QVariantList lines MEMBER lines NOTIFY questionChanged)  // [{ label, value, detail, fullText }]
    Q_PROPERTY(int confirms MEMBER confirms NOTIFY answered)
    Q_PROPERTY(int alternatives MEMBER alternatives NOTIFY answered)
    Q_PROPERTY(int cancels READ cancels NOTIFY answered)

public:
    explicit TestPrompt(QObject* parent = nullptr)
        : QObject(parent)
    {
        // Edits made while the question is asked reach the dialog because every questionChanged
        // rebuilds the whole Confirmation from the current properties.
        connect(this, &TestPrompt::questionChanged, this, [this] { prompt_.update(confirmation()); });
        connect(&prompt_, &ormelin::ui::ConfirmationPrompt::changed, this, [this] {
            // A close is the edge from pending to not pending; wasPending_ holds the previous
            // state, so further changed emissions while closed add nothing to closed_.
            if (wasPending_ && !prompt_.pending())
                ++closed_;
            wasPending_ = prompt_.pending();
            // answered is the NOTIFY of pending and of all three counts, so any change of the
            // prompt refreshes each of them in QML.
            emit answered();
        });
    }

    ormelin::ui::ConfirmationPrompt* prompt() { return &prompt_; }
    bool pending() const { return prompt_.pending(); }
    void setPending(bool pending)
    {
        if (pending) {
            // The first callback counts a confirm and the second an alternative; each emits
            // answered itself so QML sees the new count.
            prompt_.ask(Action::Ask, confirmation(), [this] { ++confirms; emit answered(); },
                        [this] { ++alternatives; emit answered(); });
        } else if (prompt_.pending()) {
            // Raised before cancel(): if cancel emits changed at once, closed_ is already matched
            // by withdrawn_, so the answered it triggers never shows the withdrawal as a cancel.
            ++withdrawn_;
            prompt_.cancel();
        }
    }
    // Every close that neither went ahead (either way) nor was a withdrawal.
    int cancels() const { return closed_ - confirms - alternatives - withdrawn_; }

    // Defaults: a destructive question with its confirm button enabled and no alternative.
    bool destructive = true;
    bool confirmEnabled = true;
    QString alternativeText;
    bool alternativeDestructive = false;
    // Two summary lines with no detail flag and no full text.
    QVariantList lines{QVariantMap{{"label", "Trash"}, {"value", "2 MB"}},
                       QVariantMap{{"label", "Total"}, {"value", "2 MB"}}};
    int confirms = 0;
    int alternatives = 0;

signals:
    void questionChanged();
    void answered();

private:
    enum class Action { Ask };

    ormelin::ui::Confirmation confirmation() const
    {
        // Title, message and confirm text are fixed; only the flags, alternative and lines come
        // from the properties.
        ormelin::ui::Confirmation question{.title = QStringLiteral("Empty the Trash?"),
                                           .message = QStringLiteral("What the Trash holds is deleted for good."),
                                           .confirmText = QStringLiteral("Empty Trash"),
                                           .destructive = destructive,
                                           .confirmEnabled = confirmEnabled,
                                           .alternativeText = alternativeText,
                                           .alternativeDestructive = alternativeDestructive};
        for (const QVariant& line : lines) {
            // An entry that is not a map gives an empty map, and a missing key gives an empty
            // string or false, so such a line has an empty label and value.
            const QVariantMap fields = line.toMap();
            question.lines.push_back({.label = fields.value("label").toString(),
                                      .value = fields.value("value").toString(),
                                      .detail = fields.value("detail").toBool(),
                                      .fullText = fields.value("fullText").toString()});
        }
        return question;
    }

    ormelin::ui::ConfirmationPrompt prompt_;
    bool wasPending_ = false;
    int closed_ = 0;
    int withdrawn_ = 0;
};

// Made before anything else runs: the process's scratch home comes first.
class Setup : public QObject {
    Q_OBJECT
    ormelin::test::ScratchHome home_;

public slots:
    void applicationAvailable()
    {
        ormelin::ui::setUpKit();
        // Registered here, once the application exists and before any test QML is loaded.
        qmlRegisterType<TestPrompt>("OrmelinTest", 1, 0, "TestPrompt");
    }
    // Lets the tests import QML modules that are held in the resource system.
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

// Setup is constructed before the tests run, so its ScratchHome member exists before the kit is
// set up.
QUICK_TEST_MAIN_WITH_SETUP(ui_qml, Setup)

#include "qml_test_main.moc"
