// Named parameters read once for the length of a run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace params {

// While one of these lives, a named parameter read again exactly as it was read before (same
// key, relation, argument, description, type and default, by the same process, for the
// same year) gives the value, and leaves in VSV's buffer the row, of that read without
// going to the database: the read before it already created the row, recorded the process
// and refreshed the default, so reading again would change nothing. Reads of one row in
// several years are kept side by side; one by another process or with another default
// (which may write the row) ends the keeping of the row's others. A run reads its
// switches once per employee and concept; it keeps them as the run began. A read with a
// warning is kept under its own words, the warning among them, and only when it gave no
// warning (it would give none again); a read that warned, or failed, goes to the database
// every time, warning as before.
class KeptParameters {
  public:
    KeptParameters();
    ~KeptParameters();
    KeptParameters(const KeptParameters&) = delete;
    KeptParameters& operator=(const KeptParameters&) = delete;
};

// Forgets what was kept (a transaction that undid the reads' writes, for example).
void forget_kept_parameters();

// While a KeptParameters lives: a number that stays the same until the run ends or what
// was kept is forgotten, for other reads a run keeps (rows that do not change during a
// run); 0 when no run keeps its reads.
unsigned kept_reads_generation();

// While a KeptParameters lives: a stamp (never 0) of what the calling thread's kept reads
// answer, that moves whenever a kept answer may no longer be given (a read kept again, found
// to have changed or forgotten, another run); 0 when no run keeps its reads. While it stands,
// in the same process and year, a SiteParameter whose last answer was a kept read's (kept())
// gives that answer again.
std::uint64_t kept_answers_stamp();

// One place's named parameter: read always in the same words, without a warning, by a
// caller that reads nothing of VSV's buffer after it. value() gives what LEERVSV would give
// for these words, with the same effects, except that VSV's buffer is left as it is when the
// read is kept: while the same kept read (same run, same generation, same process and year,
// the read still valid and not kept again) answers, its value is given at once. One per thread
// (the kept reads are per thread).
class SiteParameter {
  public:
    SiteParameter(std::string_view key, std::string_view description, std::string_view type,
                  std::string_view def)
        : key_(key), description_(description), type_(type), def_(def) {}
    std::string value();
    // Its last answer was a kept read's.
    bool kept() const { return kept_; }

  private:
    std::string_view key_, description_, type_, def_;
    bool kept_ = false;
    unsigned generation_ = 0;
    const void* read_ = nullptr;  // the kept read that answered last
    std::uint64_t stamp_ = 0;     // its stamp then
    std::string process_, year_;
};

// A site parameter whose key is built at run time (from the payroll type, for example): it
// holds the key it was asked for last and reads as a site parameter in its words; another
// key starts afresh, through LEERVSV, so that each key gives what LEERVSV gives for it.
class BuiltSiteParameter {
  public:
    BuiltSiteParameter(std::string_view description, std::string_view type, std::string_view def)
        : description_(description), type_(type), def_(def) {}
    std::string value(std::string_view key);

  private:
    std::string key_;  // the words of site_'s key
    std::string_view description_, type_, def_;
    std::optional<SiteParameter> site_;
};

}  // namespace params
