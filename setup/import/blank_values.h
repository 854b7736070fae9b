// The values a blank column means where they come from other tables or from the row itself
// by a rule (docs/importing.md, "En blanco: ..."): what the import stores for the blank.
// Each takes the row in its table's buffer; an empty value keeps the blank, a fault on the
// row refuses the file, false means the database could not be read.
#pragma once

#include <string>
#include <vector>

#include "setup/import/import.h"

namespace import {

// An affiliation's document (ESE.DOCTO_IDENT): the employee's, from EMP.
bool employee_document(const RowCheck& row, std::string& value);
// An affiliation's branch (ESE.SUCURSAL): the principal, the branch coded PRINCIPAL, or the
// company's only branch when it has one of another code (PRINCIPAL when it has none yet); a
// company of several branches, none of them PRINCIPAL, names it.
bool principal_branch(const RowCheck& row, std::string& value);
// An affiliation's reported salary (ESE.SAL_REP): the monthly salary the payroll pays him,
// that of his latest row of the salary history (HSL); without one it cannot be known.
bool payroll_salary(const RowCheck& row, std::string& value);
// A branch's check digit (SUC.DV): the one the tax authority's weights give its NIT.
bool branch_check_digit(const RowCheck& row, std::string& value);
// A branch's department (SUC.DPTO): the first two digits of its municipality's code.
bool branch_department(const RowCheck& row, std::string& value);
// An employee's contract type (EMP.TP_CONTR): indefinite (TI) when he has no expiry
// (F_VCMT_CONTR); with one the office names it.
bool contract_type(const RowCheck& row, std::string& value);

// An administrator's magnetic media format (ESS.FMT_ARCH): the one `init` gives it, that of
// its row in the reference list of administrators; blank for one of the office's own.
bool listed_media_format(const RowCheck& row, std::string& value);

// An employee's municipality of work (EMP.CIUDAD_TRABAJA): that of his branch (SUC_CIA), or
// of the principal one when he names none; blank while the branch is not in.
bool branch_city(const RowCheck& row, std::string& value);
// After the branches of an import are written: the employees whose municipality of work is
// blank take their branch's.
bool carry_branch_city(const std::vector<std::string>& employees);
// A branch's risk administrator (SUC.ARP): the one its employees' risk affiliations (ESE of a
// service of kind R) name, when they all name one; blank while there are none.
bool branch_risk_administrator(const RowCheck& row, std::string& value);
// After the affiliations of an import are written: the branches whose risk administrator is
// blank take the one their risk affiliations name.
bool carry_risk_administrator(const std::vector<std::string>& employees);

}  // namespace import
