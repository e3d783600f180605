#pragma once

#include "core/config/TabConfigStore.h"

#include <ostream>

using namespace swivra;

// Failure messages show the values as the store writes them (found by argument-dependent lookup).
inline void PrintTo(const SwivraConfig &config, std::ostream *os)
{
    *os << TabConfigStore::encodeConfig(config).toStdString();
}

inline void PrintTo(const TabMRUState &state, std::ostream *os)
{
    *os << TabConfigStore::encodeMRU(state).toStdString();
}
