#pragma once

#include <QString>

namespace swivra {

// Why a scenario could not be loaded: where in the file (a path such as
// "applications[2].windows[0].frame", empty for the file as a whole) and what is wrong there.
struct SimScenarioError
{
    QString path;
    QString problem;

    QString message() const { return path.isEmpty() ? problem : path + QStringLiteral(": ") + problem; }
    friend bool operator==(const SimScenarioError &, const SimScenarioError &) = default;
};

} // namespace swivra
