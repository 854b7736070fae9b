// The checks of the configuration tables laid out as their declarations are that hold a
// figure of the law: none of their rows pays less than the law on a day it is in force.
#pragma once

#include "setup/import/import.h"

namespace import {

// The system values of a year: its minimum wages, the contribution cap, the transport
// subsidy's reach and the integral salary's factor.
bool check_system_values(const RowCheck& row);
// A range of the withholding table (its marginal rate and the UVT it subtracts and adds), of
// the solidarity fund's or of a contribution's rate table.
bool check_range_table(const RowCheck& row);
// A range of the seniority tables: the vacation days and the indemnity's days.
bool check_seniority_table(const RowCheck& row);
// The vacation and service-bonus days of a payroll class.
bool check_class_days(const RowCheck& row);
// The self-assessment's cap of the base and the integral salary's share that is no base.
bool check_self_assessment_options(const RowCheck& row);
// A parafiscal contribution's rate among the provisions.
bool check_provision(const RowCheck& row);
// The days of the severance year.
bool check_severance_options(const RowCheck& row);
// The withholding's exempt share and its share of mandatory contributions.
bool check_withholding_parameters(const RowCheck& row);

}  // namespace import
