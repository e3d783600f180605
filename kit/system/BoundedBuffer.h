#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace swivra {

// The output a process run keeps: standard error always as its last `tailLimit` bytes, standard
// output the same unless all of it is kept. Used by one thread at a time (the runner's), so it
// needs no lock.
class BoundedBuffer
{
public:
    static constexpr qsizetype defaultTailLimit = 32768;

    explicit BoundedBuffer(bool keepFullStdout, qsizetype tailLimit = defaultTailLimit);

    void appendOut(QByteArrayView bytes);
    void appendErr(QByteArrayView bytes);

    // What remains after every append: the tail, exactly the last `tailLimit` bytes (or fewer
    // when less arrived), or all of standard output when it is kept whole.
    QByteArray out() const;
    QByteArray err() const;

    const bool keepFullStdout;
    const qsizetype tailLimit;

private:
    void appendTail(QByteArray &buffer, QByteArrayView bytes) const;
    QByteArray tail(const QByteArray &buffer) const;

    // Tails are cut back only when they pass twice the limit, so a stream of tiny chunks does not
    // move the kept bytes on every append; out() and err() then return exactly the tail.
    QByteArray outBytes;
    QByteArray errBytes;
};

} // namespace swivra
