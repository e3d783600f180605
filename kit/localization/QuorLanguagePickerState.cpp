/*
 * Mirrors QuorLanguage's follow-the-system flag for a picker and applies a choice in one place:
 * each path sets the flag, changes the language through QuorLanguage, then passes the shown
 * language to the owner's optional setter.
 */
#include "kit/localization/QuorLanguagePickerState.h"

#include "kit/foundation/QuorMainThread.h"

namespace swivra {

QuorLanguagePickerState::QuorLanguagePickerState(QObject *parent)
    : QObject(parent)
    , followingSystem(QuorLanguage::isFollowingSystem())
{ }

void QuorLanguagePickerState::setFollowing(bool value)
{
    // Emits only on a real change, so sync() may run often without notifying.
    if (followingSystem == value)
        return;
    followingSystem = value;
    Q_EMIT isFollowingSystemChanged();
}

void QuorLanguagePickerState::sync()
{
    setFollowing(QuorLanguage::isFollowingSystem());
}

void QuorLanguagePickerState::chooseSystem(const Setter &setter)
{
    QUOR_ASSERT_MAIN_THREAD();
    setFollowing(true);
    // setFollowSystem() first, then the owner's setter with persistence suppressed.
    QuorLanguage::applyFollowSystem([&setter] {
        if (setter)
            setter(QuorLanguage::systemResolved());
    });
}

void QuorLanguagePickerState::choose(QuorLanguage language, const Setter &setter)
{
    QUOR_ASSERT_MAIN_THREAD();
    QuorLanguage::setCurrent(language);
    setFollowing(false);
    if (setter)
        setter(language);
}

} // namespace swivra
