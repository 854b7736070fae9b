// The register windows of one employee: the social-security novelties of the period, the
// self-assessment records with their form, and the lines of the integrated return.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/window.h"

namespace BENO2 {

// The novelties of the employee in EMP's buffer for GLO.ANO and GLO.MES, with their form
// and the list of the service's novelty codes.
void BRWNVSEMP();
void FRMNVSEMP();
void SLCNPS();
// The employee's self-assessment records of the period, and the record form (exported: the
// integrated return's clean-up window calls it by name).
void SLCAMAEMP();
void FRMAMA();
// The twelve novelty columns of a record: its twelve marks placed by the kind of its
// service ("R" risks, "P" pension, any other the same position).
std::array<std::string, 12> novelty_columns(std::string_view novedad, std::string_view kind);
// Those twelve columns' headings, in the office's words, in the same order.
const std::array<const char*, 12>& novelty_column_headings();
// What the office types for a record's rate, kept per thousand, as the form shows it
// (amounts::per_thousand_percent): "0,522", "0,522 %" or "0.522" is 5.22. False, with why,
// for a text that is no rate (a sign only where `negative` takes one).
bool per_thousand_rate_of(std::string_view typed, bool negative, double& per_thousand,
                          std::string& why);
// The novelty code in NVS's buffer, within the novelty's service: kept when NPS has the
// pair; else, or from the "..." button, chosen from the service's codes (SLCNPS). False
// when a typed code is not the service's and the list was cancelled (the focus back on it).
bool accept_novelty_code(rt::Window& form, int rights_sum, bool button);
// The employee's organisational data (payroll, relations, structure, cost centre ...) in
// EMP's buffer copied into NVS's buffer, as a new novelty carries them.
void copy_employee_organisation();
// "Menú de Novedades de Autoliquidación", and the registers it opens: the period's
// novelties of every employee with their form, and the beneficiaries with theirs.
void NOVEDADESAUT();
void BRWNVS();
void FRMNVS();
void BRWEMP();
void FRMEMP();

}  // namespace BENO2

namespace SLC {

// "Seleccionar  Empleados por Entidad": the affiliations, the chosen one left in ESE.
void SELECCIONARESE();

}  // namespace SLC

namespace QIRNA {

// "Consulta de la planilla integrada por empleado": the detail lines of the employee and period.
void SLCMUAEMP();

}  // namespace QIRNA
