// What every base of a concept grouping shares: the grouping's concepts keyed by their
// code, and the weighted sum of a line: its amount times the concept's percentage / 100,
// added for the sign "+" and subtracted for any other sign, blank included. Value, hours
// and days always go together, whatever the caller returns. Internal to the library.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace basis {

// The timing part of a base's closing line: " HORA INICIAL " start " HORA FINAL " now
// " tiempo = " hundredths " - " the same as a time (a timing that crosses midnight counts
// on into the next day).
std::string elapsed_since(rt::Time start);
// A date as the bases' own trace lines show it: day/month/year, the year in four digits.
std::string slashed_date(rt::Date d);

struct GroupingLine {
    std::string SIGNO;
    double PORCENT = 0;
    // The signed share of an amount: amount x percentage / 100, negative unless "+".
    double share(double amount) const;
};

// The key of a concept in a grouping: its four characters, clipped and upper-cased.
std::string concept_key(std::string_view concept_code);

// The grouping's concepts, one line per concept: the first one listed wins. Kept in key
// order. Lists of one grouping share their lines until one of them adds another.
class ConceptList {
  public:
    // Ordered as std::string orders; looked up by a view too.
    using Lines = std::map<std::string, GroupingLine, std::less<>>;
    // False when the concept was there already (the line is not replaced).
    bool add(std::string_view concept_code, std::string_view sign, double percent);
    const GroupingLine* find(std::string_view concept_code) const;
    bool empty() const { return !lines_ || lines_->empty(); }
    long size() const { return lines_ ? static_cast<long>(lines_->size()) : 0; }
    const Lines& lines() const;
    void clear() { lines_.reset(); }
    // The lines of `other`, shared with it.
    void share(const ConceptList& other) { lines_ = other.lines_; }

  private:
    std::shared_ptr<Lines> lines_;  // null: no line
};

// The grouping's concepts from GLO.QCAD when it has entries, from CAD otherwise (see
// for_each_grouping_concept). False when CAD refused the statement, left in `statement`.
bool load_concepts(std::string_view grouping, ConceptList& list, std::string& statement);

// A payroll period of a base's own list: year, month and period, each clipped, in the
// calendar's key order.
struct PeriodKey {
    std::string ANO, MES, PRD;
    bool operator<(const PeriodKey& o) const;
    // Year, month and period run together, as settlement headers name a period.
    std::string joined() const { return ANO + MES + PRD; }
};

// The running sums of a base.
struct WeightedSums {
    double VALOR = 0;
    double HORAS = 0;
    double DIAS = 0;
    void add(const GroupingLine& line, double value, double hours, double days = 0) {
        VALOR += line.share(value);
        HORAS += line.share(hours);
        DIAS += line.share(days);
    }
    // The line's concept looked up in `list`; a concept outside the grouping adds nothing.
    // Returns the line that was applied, or null.
    const GroupingLine* add(const ConceptList& list, std::string_view concept_code, double value,
                            double hours) {
        const GroupingLine* line = list.find(concept_code);
        if (line) add(*line, value, hours);
        return line;
    }
};

}  // namespace basis
