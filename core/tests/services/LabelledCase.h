#pragma once

#include <ostream>

// Names a table case by its label wherever GoogleTest prints it (test lists, failure messages), so
// that the registered test names stay the same from one run to the next. Bring it into the
// namespace of the case structures with `using LabelledCase::PrintTo;`.
namespace LabelledCase {

template<typename Case>
requires requires(const Case &c)
{
    c.label;
}
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

} // namespace LabelledCase
