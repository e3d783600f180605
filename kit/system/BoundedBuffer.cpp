/*
 * Keeps standard output whole or as a tail, and standard error always as a tail, trimming lazily
 * so that a stored tail may grow to twice the limit before it is cut.
 */
#include "kit/system/BoundedBuffer.h"

namespace swivra {

BoundedBuffer::BoundedBuffer(bool keepFullStdout, qsizetype tailLimit)
    : keepFullStdout(keepFullStdout)
    , tailLimit(qMax<qsizetype>(tailLimit, 1))
{ }

void BoundedBuffer::appendOut(QByteArrayView bytes)
{
    if (keepFullStdout)
        outBytes.append(bytes);
    else
        appendTail(outBytes, bytes);
}

void BoundedBuffer::appendErr(QByteArrayView bytes)
{
    appendTail(errBytes, bytes);
}

QByteArray BoundedBuffer::out() const
{
    return keepFullStdout ? outBytes : tail(outBytes);
}

QByteArray BoundedBuffer::err() const
{
    return tail(errBytes);
}

void BoundedBuffer::appendTail(QByteArray &buffer, QByteArrayView bytes) const
{
    // A chunk at least as long as the limit replaces everything with its own last tailLimit bytes.
    if (bytes.size() >= tailLimit) {
        buffer = bytes.last(tailLimit).toByteArray();
        return;
    }
    buffer.append(bytes);
    // Example with limit 4: eight kept bytes plus two make ten, which is over eight, so six are
    // removed and four remain.
    if (buffer.size() > 2 * tailLimit)
        buffer.remove(0, buffer.size() - tailLimit);
}

QByteArray BoundedBuffer::tail(const QByteArray &buffer) const
{
    return buffer.size() > tailLimit ? buffer.last(tailLimit) : buffer;
}

} // namespace swivra
