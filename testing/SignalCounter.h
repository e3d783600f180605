#pragma once

#include <QObject>

// Counts the emissions of one signal (a QSignalSpy that needs no QtTest).
class SignalCounter
{
public:
    template<typename Sender, typename Signal> SignalCounter(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &receiver, [this] { ++emissions; });
    }

    int size() const { return emissions; }

private:
    QObject receiver;
    int emissions = 0;
};
