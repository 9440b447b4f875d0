import QtQuick
import Ormelin

// A short series of fractions as a line on a fixed 0…1 scale, with the area under it
// shaded when `fill` is set.
TuneUpSparkline {
    objectName: "tuneUpSparkline"
}
