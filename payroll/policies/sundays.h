// The period's Sundays of the Sunday queue that the hour and reported-value policies post
// for an employee whose novelties are reduced by the absences of the period: each lost
// Sunday once with its hours, and each other Sunday of the period one surcharge, however
// many novelties or concepts are reduced.
#pragma once

#include <string>
#include <string_view>

namespace sundays {

// Records the current line (GLO.W_VLR_LIQ, GLO.W_HRS_LIQ) under the concept `code`, the
// current concept's code restored afterwards.
void record_under(std::string_view code);

// Posts, hours only, every Sunday of the queue whose week the calling policy marked with
// lost hours under a concept and which is not posted yet (nor absent on the Sunday itself),
// and marks it posted. Which weeks are examined is the marking policy's.
void post_lost_sundays();

// Pays every Sunday of the period without lost hours, not yet paid for the employee, one
// day's hours at `hourly_salary` times the factor of the concept `surcharge` under that
// concept; a Sunday without its concept in CPT is traced and not paid.
void pay_surcharges(const std::string& surcharge, double hourly_salary);

}  // namespace sundays
