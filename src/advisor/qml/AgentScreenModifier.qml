import QtQml
import Ormelin

// Hands the screen's context to the advisor: published when the screen comes up and again
// whenever `value` changes (not for the value it starts with), withdrawn when the screen
// goes away, and then only while it is still the context this screen published (its
// owner token), so a leaving screen never withdraws the next screen's context.
// `builder` is a function without arguments that returns { title, systemBrief } from the
// screen's state as it is at that moment.
QtObject {
    id: hook
    property AgentController controller: Advisor.agent
    property var value
    property var builder: function() { return { title: "", systemBrief: "" } }

    property int ownerToken: 0
    property bool started: false

    function publish() {
        const build = hook.builder
        const context = build()
        hook.ownerToken = hook.controller.publishScreenContext(context.title, context.systemBrief)
    }

    onValueChanged: {
        if (hook.started)
            hook.publish()
    }
    Component.onCompleted: {
        hook.publish()
        hook.started = true
    }
    Component.onDestruction: {
        if (hook.controller)
            hook.controller.withdrawScreenContext(hook.ownerToken)
    }
}
