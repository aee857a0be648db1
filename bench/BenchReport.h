#pragma once

#include <QString>
#include <map>
#include <string>

// Runs the registered benchmarks and keeps the median real time of each (in milliseconds), so a benchmark program can
// print its figures against their targets after the run. Repetitions default to 5.
class BenchReport {
public:
    // Runs every benchmark (the command line may filter them); returns false on a bad command line.
    bool run(int argc, char** argv);
    // Median real time of a benchmark in milliseconds, or -1 when it did not run.
    double milliseconds(const std::string& name) const;
    // Prints "figure: 12.3 ms (target: under 5 ms) ok/OVER".
    void printUnder(const std::string& label, const std::string& name, double limitMs) const;
    // Prints "figure: 12.3 ms median, floor 2.1 ms (target: under 16 ms) ok/OVER": a target of its own, with the floor
    // of the same rows read by plain SQLite beside it.
    void printUnderWithFloor(const std::string& label, const std::string& name, const std::string& floorName,
                             double limitMs) const;
    // Prints "figure: 12.3 ms, floor: 6 ms, ratio 2.05 (target: at most 2x the floor) ok/OVER".
    void printAgainstFloor(const std::string& label, const std::string& name, const std::string& floorName,
                           double maxRatio) const;

private:
    std::map<std::string, double> m_medianMs;
};
