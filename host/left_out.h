// The month's employees that a return or a file does not carry, each with the reason, so
// that a command counts each one as a failure naming him instead of leaving him out in
// silence.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace host {

struct LeftOut {
    std::string employee;
    std::string name;      // surname and name, as the office reads them (empty: not in EMP)
    std::string reason;    // why he is not carried, in Spanish
    std::string document;  // his identity document, as the PILA file writes it
    std::string kind;      // the reason's kind, as a summary counts them (empty: none)
};

// The employees with lines of the integrated return (MUA) of the month, calendar and branch
// (pensioners or the others; every branch and kind when `branch` is empty) that no PILA file
// can carry: a contributor type TCOT lacks, a line that does not say whether he is a
// pensioner, an employee EMP does not hold. False when the database could not be read.
bool left_out_of_pila(const std::string& year, const std::string& month, std::int32_t calendar,
                      const std::string& branch, bool pensioners, std::vector<LeftOut>& out);

// The employees with self-assessment records (AMA) of the month and calendar, of the branch
// when one is given, without any line of the integrated return (MUA) of the month and
// calendar. False when the database could not be read.
bool left_out_of_return(const std::string& year, const std::string& month, std::int32_t calendar,
                        const std::string& branch, std::vector<LeftOut>& out);

// The employees with lines of the integrated return of the month, calendar and branch that
// the file's detail records do not name (by identity document) and that a file of the
// planilla would carry. False when the database could not be read.
bool missing_from_file(const std::string& year, const std::string& month, std::int32_t calendar,
                       const std::string& branch, bool pensioners,
                       const std::vector<std::string>& documents, std::vector<LeftOut>& out);

// The employees with movement that posts (not pending, not zero) in a payroll period who
// have no line of the period's posting, whose lines `posted_lines` selects (a condition on
// MCN). False when the database could not be read.
bool left_out_of_posting(const std::string& type, const std::string& payroll_class,
                         const std::string& year, const std::string& month,
                         const std::string& period, const std::string& posted_lines,
                         std::vector<LeftOut>& out);

// The company's employees that a payroll run of a period did not select, each with the
// reason (retired before the period, a state other than active, of another payroll),
// leaving out those in `accounted` (the run computed them or passed them over with a reason
// of its own). False when the database could not be read.
bool left_out_of_payroll(const std::string& type, const std::string& payroll_class,
                         const std::set<std::string>& accounted, std::vector<LeftOut>& out);

}  // namespace host
