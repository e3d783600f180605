#pragma once

#include "app/viewmodel/TabWindowListModel.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace swivra {

class TabStudioViewModel;

// What the studio window's views read and do beyond the parts' own properties: the explorer's
// filtered list as a model that follows the catalog and the four filters, the application chips,
// the configuration as a map, the settings' write-through (set the field, clamp, save, re-apply
// the services), and the card and header actions by position. Main thread only.
class StudioViewActions final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TabWindowListModel *explorerWindows READ explorerWindows CONSTANT)
    // One map per application of the catalog, in catalog order: bundleID, appName, pid, count.
    Q_PROPERTY(QVariantList appGroups READ appGroups NOTIFY appGroupsChanged)
    // The configuration's fields by name, the enumerations as raw values.
    Q_PROPERTY(QVariantMap config READ config NOTIFY configChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // The in-app feedback form, shown over the window when the web page could not be opened.
    Q_PROPERTY(bool isFeedbackSheetPresented READ isFeedbackSheetPresented WRITE setFeedbackSheetPresented NOTIFY
            feedbackSheetPresentedChanged)

public:
    explicit StudioViewActions(TabStudioViewModel &model, QObject *parent = nullptr);

    TabWindowListModel *explorerWindows() const { return explorerList; }
    QVariantList appGroups() const { return groups; }
    QVariantMap config() const;
    QString versionText() const;

    // ---- Explorer ----
    Q_INVOKABLE void focusWindow(int row);
    Q_INVOKABLE void minimizeWindow(int row);
    Q_INVOKABLE void closeWindow(int row);
    Q_INVOKABLE void quitApp(int row);
    // Empties the search and sets every filter back to its default in one step.
    Q_INVOKABLE void resetExplorerFilters();
    Q_INVOKABLE void selectScope(const QString &scope);
    Q_INVOKABLE void toggleMinimizedOnly();
    // Selects the application, or clears the selection when it is the selected one.
    Q_INVOKABLE void toggleAppFilter(const QString &bundleID);
    Q_INVOKABLE void refreshWindows();
    Q_INVOKABLE void recaptureThumbnails();

    // ---- Header ----
    // Hides the switcher when it is shown, else opens it for typing.
    Q_INVOKABLE void togglePreviewSwitcher();
    Q_INVOKABLE void setLanguage(const QString &code);
    bool isFeedbackSheetPresented() const { return feedbackSheetPresented; }
    void setFeedbackSheetPresented(bool presented);

    // ---- Settings, each written through ----
    // One of the five switches by its field name; false for a name that is not one.
    Q_INVOKABLE bool setSwitch(const QString &field, bool on);
    // The slider's value, rounded to whole milliseconds.
    Q_INVOKABLE void setDockHoverDelay(double milliseconds);
    Q_INVOKABLE void setGridColumns(int columns);
    Q_INVOKABLE bool setThumbnailQuality(const QString &raw);
    Q_INVOKABLE bool setAppearanceStyle(const QString &raw);
    Q_INVOKABLE QStringList appearanceStyles() const;
    Q_INVOKABLE QString styleTitle(const QString &raw) const;
    Q_INVOKABLE QString styleSubtitle(const QString &raw) const;
    Q_INVOKABLE QStringList thumbnailQualities() const;
    Q_INVOKABLE QString qualityTitle(const QString &raw) const;

    // ---- Permissions, exclusions, general ----
    Q_INVOKABLE void refreshPermissions();
    Q_INVOKABLE void openScreenRecordingSettings();
    // Whether a stored identifier equals `bundleID` ignoring letter case.
    Q_INVOKABLE bool isExcluded(const QString &bundleID) const;
    // Removes the identifier when excluded, else adds it.
    Q_INVOKABLE void toggleExcluded(const QString &bundleID);
    Q_INVOKABLE bool canExclude(const QString &text) const;

Q_SIGNALS:
    void appGroupsChanged();
    void configChanged();
    void feedbackSheetPresentedChanged();

private:
    void rebuildExplorer();
    void rebuildGroups();
    std::optional<TabWindowItem> explorerItem(int row) const;

    TabStudioViewModel &model;
    TabWindowListModel *explorerList;
    QVariantList groups;
    bool feedbackSheetPresented = false;
};

} // namespace swivra
