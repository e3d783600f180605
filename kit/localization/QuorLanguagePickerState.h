#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QObject>
#include <functional>

namespace swivra {

// What the two language pickers do when an item is chosen, written once. The system item follows
// the system and hands the picker's owner the system's language with the stored choice kept at
// "system" (the owner's own setCurrent() inside is not stored); a language is made current and
// stored, then handed over. `isFollowingSystem` decides which item shows as selected. Main thread.
class QuorLanguagePickerState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isFollowingSystem READ isFollowingSystem NOTIFY isFollowingSystemChanged)

public:
    // The owner's side of the selection: told the language the interface shows now.
    using Setter = std::function<void(QuorLanguage)>;

    explicit QuorLanguagePickerState(QObject *parent = nullptr);

    bool isFollowingSystem() const { return followingSystem; }
    // Reads the flag again from the stored choice (another picker, or a setting, may have changed it).
    void sync();

    void chooseSystem(const Setter &setter);
    void choose(QuorLanguage language, const Setter &setter);

Q_SIGNALS:
    void isFollowingSystemChanged();

private:
    void setFollowing(bool value);

    bool followingSystem = false;
};

} // namespace swivra
