// A demo company of any size: the demo's own employees, then generated ones, each a copy of
// one of them in turn (so hires, retirements, vacations, absences, incapacities, overtime
// and loans keep the demo's proportions) under a code, name and document of its own, with
// its salary history moved a little up or down. The copies are taken from the rows the demo
// wrote, in every table that holds rows by employee, so what the demo gains flows into the
// generated employees without a change here. The same count gives the same company.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// The fixed generator the copies draw from (splitmix64): the same numbers on every
// platform and library version.
class Generator {
  public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A number in [0, 1).
    double unit();

  private:
    std::uint64_t state_;
};

// The code of the n-th employee of the company (1-based): E001 ... E999, E1000, ...
std::string employee_code(long n);

// Adds employees after the demo's `originals` (the codes it made, in order) until the
// company has `total`, removing first the generated employees of an earlier making. False
// with the thread's error state set when a row cannot be written.
bool add_generated_employees(const std::vector<std::string>& originals, long total);

}  // namespace demo
