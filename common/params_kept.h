// Named parameters read once for the length of a run.
#pragma once

namespace params {

// While one of these lives, a named parameter read again exactly as it was read last (same
// key, relation, argument, description, type and default, by the same process, for the
// same year) gives the value, and leaves in VSV's buffer the row, of that last read without
// going to the database: the read before it already created the row, recorded the process
// and refreshed the default, so reading again would change nothing. A run reads its
// switches once per employee and concept; it keeps them as the run began. Reads with a
// warning, and reads that failed, always go to the database.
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

}  // namespace params
