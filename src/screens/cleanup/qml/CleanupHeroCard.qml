import QtQuick
import QtQuick.Layouts
import Ormelin

// The overview's hero card: the state's gradient and symbol, its title, figure, subtitle,
// the scan's progress and the state's buttons, with a sparkle burst after every clean that
// took something.
Card {
    id: card
    objectName: "heroCard:" + vm.phaseName
    required property CleanupOverviewModel vm
    // The button that scans and cleans, busy while either runs.
    readonly property Item primaryButton: heroButton

    style: Card.Gradient
    radius: 14
    implicitHeight: 200
    startColor: shownStart
    endColor: shownEnd
    drift: driftPhase

    // Animation state of the card only.
    property real driftPhase: 0
    property int sparkleTrigger: 0
    property bool lastScanning: false
    property color shownStart: vm.gradientStart
    property color shownEnd: vm.gradientEnd
    property real symbolScale: vm.scanning ? 1.06 : 1.0
    property int lastPhase: vm.phase

    // A change of the scanning flag glides the gradient and the symbol's scale over 1.6 s;
    // any other change of state switches them at once. Each new state's count-up starts
    // from zero.
    function follow() {
        if (vm.phase !== lastPhase) {
            lastPhase = vm.phase
            heroCount.displayed = 0
            heroCount.follow()
        }
        if (vm.scanning !== lastScanning) {
            lastScanning = vm.scanning
            glide.stop()
            startGlide.to = vm.gradientStart
            endGlide.to = vm.gradientEnd
            scaleGlide.to = vm.scanning ? 1.06 : 1.0
            glide.start()
            if (vm.scanning)
                drift.start()
        } else if (!glide.running) {
            shownStart = vm.gradientStart
            shownEnd = vm.gradientEnd
        }
    }
    Connections {
        target: card.vm
        function onChanged() { card.follow() }
    }
    Component.onCompleted: {
        lastScanning = vm.scanning
        if (vm.scanning)
            drift.start()
    }
    property bool cleanedFlag: vm.sparkles
    onCleanedFlagChanged: if (cleanedFlag) sparkleTrigger += 1

    ParallelAnimation {
        id: glide
        ColorAnimation { id: startGlide; target: card; property: "shownStart"; duration: 1600; easing.type: Easing.InOutQuad }
        ColorAnimation { id: endGlide; target: card; property: "shownEnd"; duration: 1600; easing.type: Easing.InOutQuad }
        NumberAnimation { id: scaleGlide; target: card; property: "symbolScale"; duration: 1600; easing.type: Easing.InOutQuad }
        onFinished: {
            card.shownStart = card.vm.gradientStart
            card.shownEnd = card.vm.gradientEnd
        }
    }
    // The slow drift of the gradient, back and forth for as long as the card lives.
    SequentialAnimation {
        id: drift
        loops: Animation.Infinite
        NumberAnimation { target: card; property: "driftPhase"; to: 1; duration: 4000; easing.type: Easing.InOutQuad }
        NumberAnimation { target: card; property: "driftPhase"; to: 0; duration: 4000; easing.type: Easing.InOutQuad }
    }

    Item {
        anchors.fill: parent

        SymbolIcon {
            objectName: "heroSymbol"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            symbol: card.vm.heroSymbol
            size: 120
            color: Qt.rgba(1, 1, 1, 0.18)
            scale: card.symbolScale
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 22
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                UiText {
                    objectName: "heroTitle"
                    text: card.vm.heroTitle
                    textStyle: TextStyle.Eyebrow
                    color: Qt.rgba(1, 1, 1, 0.9)
                    Layout.alignment: Qt.AlignBaseline
                    headingLevel: 2
                    Accessible.role: Accessible.Heading
                }
                Item { Layout.fillWidth: true; visible: card.vm.scanning }
                UiText {
                    objectName: "heroPercent"
                    visible: card.vm.scanning
                    text: card.vm.scanPercent
                    textStyle: TextStyle.Footnote
                    weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.95)
                    Layout.alignment: Qt.AlignBaseline
                }
            }

            // The figure: a count-up with its words, or the state's line.
            RowLayout {
                visible: card.vm.figureCounts
                spacing: 6
                Layout.fillWidth: true
                UiText {
                    visible: card.vm.figureLeading.length > 0
                    text: card.vm.figureLeading
                    textStyle: TextStyle.Figure
                    color: "white"
                    Layout.alignment: Qt.AlignBaseline
                }
                CountUpText {
                    id: heroCount
                    objectName: "heroCount"
                    value: card.vm.figureCounts ? card.vm.figureValue : 0
                    textStyle: TextStyle.Figure
                    color: "white"
                    Layout.alignment: Qt.AlignBaseline
                }
                UiText {
                    visible: card.vm.figureTrailing.length > 0
                    text: card.vm.figureTrailing
                    textStyle: TextStyle.Figure
                    color: "white"
                    Layout.alignment: Qt.AlignBaseline
                }
            }
            UiText {
                objectName: "heroFigure"
                visible: !card.vm.figureCounts
                text: card.vm.figureText
                textStyle: TextStyle.Figure
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.rightMargin: 120
            }

            UiText {
                objectName: "heroSubtitle"
                visible: card.vm.hasSubtitle
                text: card.vm.subtitle
                textStyle: TextStyle.Subtitle
                color: Qt.rgba(1, 1, 1, 0.9)
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.rightMargin: 120
            }

            // Scan progress: a track and a bar with a shimmer, at least 8 wide.
            ProportionBar {
                objectName: "heroProgressBar"
                visible: card.vm.scanning
                Layout.fillWidth: true
                Layout.topMargin: 4
                fraction: card.vm.scanFraction
                maximumWidth: Infinity
                thickness: 6
                minimumFill: 8
                tint: "white"
                fillOpacity: 0.9
                trackColor: Qt.rgba(1, 1, 1, 0.22)
                shimmer: true
                progress: true
            }

            Item { Layout.fillHeight: true }

            RowLayout {
                spacing: 10
                Layout.topMargin: 6
                // While a scan or a clean runs it stays, busy, with the keyboard if it had it.
                UiButton {
                    id: heroButton
                    objectName: "heroButton:" + card.vm.primaryButton
                    visible: card.vm.showsPrimary || card.vm.primaryBusy
                    available: card.vm.primaryEnabled
                    busy: card.vm.primaryBusy
                    // A clean's result shows for a moment, then the results come back.
                    settling: card.vm.cleaned
                    kind: UiButton.Primary
                    capsule: true
                    overColor: true
                    text: card.vm.primaryBusy ? card.vm.busyButton : card.vm.primaryButton
                    onClicked: card.vm.pressPrimary()
                }
                UiButton {
                    objectName: "reviewButton"
                    visible: card.vm.showsReview
                    capsule: true
                    overColor: true
                    text: card.vm.texts.reviewButton
                    onClicked: card.vm.openFirstReview()
                }
            }
        }

        SparkleBurst {
            anchors.fill: parent
            trigger: card.sparkleTrigger
            count: 10
            enabled: false
        }
    }
}
