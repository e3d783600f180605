import QtQml

// What the Settings tab keeps while it is shown: the text of the field that adds an excluded
// application. The studio makes a fresh one each time it shows the tab.
QtObject {
    property string manualBundleID: ""
}
