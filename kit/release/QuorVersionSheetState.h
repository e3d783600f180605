#pragma once

#include <QObject>

namespace swivra {

// Whether the version-and-logs sheet is shown; the version badge toggles it.
class QuorVersionSheetState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)

public:
    using QObject::QObject;

    bool isPresented() const { return presented; }
    void setPresented(bool value)
    {
        if (value == presented)
            return;
        presented = value;
        Q_EMIT isPresentedChanged();
    }
    void toggle() { setPresented(!presented); }

Q_SIGNALS:
    void isPresentedChanged();

private:
    bool presented = false;
};

} // namespace swivra
