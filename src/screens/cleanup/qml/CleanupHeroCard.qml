import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Ormelin

// The overview's hero card: the state's gradient and symbol, its title, figure, subtitle,
// the scan's progress and the state's buttons, with a sparkle burst after every clean.
Item {
    id: card
    objectName: "heroCard:" + vm.phase
    required property var vm

    implicitHeight: 200

    // Animation state of the card only.
    property real driftPhase: 0
    property int sparkleTrigger: 0
    property bool lastScanning: false
    property color shownStart: vm.gradientStart
    property color shownEnd: vm.gradientEnd
    property real symbolScale: vm.scanning ? 1.06 : 1.0

    property string lastPhase: vm.phase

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
    property bool cleanedFlag: vm.cleaned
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

    // Background: the gradient on a rounded rectangle of radius 14.
    Shape {
        id: background
        anchors.fill: parent
        readonly property real r: 14
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: card.width * 0.25 * card.driftPhase
                y1: 0
                x2: card.width * (1 - 0.25 * card.driftPhase)
                y2: card.height
                GradientStop { position: 0; color: card.shownStart }
                GradientStop { position: 1; color: card.shownEnd }
            }
            startX: background.r; startY: 0
            PathLine { x: card.width - background.r; y: 0 }
            PathArc { x: card.width; y: background.r; radiusX: background.r; radiusY: background.r }
            PathLine { x: card.width; y: card.height - background.r }
            PathArc { x: card.width - background.r; y: card.height; radiusX: background.r; radiusY: background.r }
            PathLine { x: background.r; y: card.height }
            PathArc { x: 0; y: card.height - background.r; radiusX: background.r; radiusY: background.r }
            PathLine { x: 0; y: background.r }
            PathArc { x: background.r; y: 0; radiusX: background.r; radiusY: background.r }
        }
    }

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
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 1.2
                size: 11
                weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.9)
                Layout.alignment: Qt.AlignBaseline
            }
            Item { Layout.fillWidth: true; visible: card.vm.scanning }
            UiText {
                objectName: "heroPercent"
                visible: card.vm.scanning
                text: card.vm.scanPercent
                size: 12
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
                size: 28; weight: Font.Bold; color: "white"
                Layout.alignment: Qt.AlignBaseline
            }
            CountUpText {
                id: heroCount
                objectName: "heroCount"
                value: card.vm.figureCounts ? card.vm.figureValue : 0
                size: 28; weight: Font.Bold; color: "white"
                Layout.alignment: Qt.AlignBaseline
            }
            UiText {
                visible: card.vm.figureTrailing.length > 0
                text: card.vm.figureTrailing
                size: 28; weight: Font.Bold; color: "white"
                Layout.alignment: Qt.AlignBaseline
            }
        }
        UiText {
            objectName: "heroFigure"
            visible: !card.vm.figureCounts
            text: card.vm.figureText
            size: 28; weight: Font.Bold; color: "white"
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
            size: 14
            color: Qt.rgba(1, 1, 1, 0.9)
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.rightMargin: 120
        }

        // Scan progress: a track and a bar with a shimmer, at least 8 wide.
        Item {
            visible: card.vm.scanning
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: 6
            Rectangle {
                anchors.fill: parent
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.22)
            }
            Rectangle {
                objectName: "heroProgressBar"
                height: parent.height
                radius: 3
                width: Math.max(8, parent.width * card.vm.scanFraction)
                color: Qt.rgba(1, 1, 1, 0.9)
                clip: true
                Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                ShimmerBand { anchors.fill: parent }
            }
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            spacing: 10
            Layout.topMargin: 6
            CleanupCapsuleButton {
                objectName: "heroButton:" + card.vm.primaryButton
                visible: card.vm.primaryButton.length > 0
                enabled: card.vm.primaryEnabled
                title: card.vm.primaryButton
                prominent: true
                onClicked: card.vm.pressPrimary()
            }
            CleanupCapsuleButton {
                objectName: "reviewButton"
                visible: card.vm.showsReview
                title: "Review"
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
