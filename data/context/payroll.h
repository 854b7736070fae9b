// The payroll run as the host's window follows it and the libraries share it: the progress
// texts and figures, the classification range of the run, the employee being computed or
// re-run, the class's vacation and bonus values, and the salary record in force as the
// run describes it to the policies.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/text.h"

struct PayrollRunContext {
    // Progress shown by the host: the employee's name, the step, the thousandths done, the
    // figures of the projected time and the employees computed.
    rt::CString<256> NMBEMP;
    rt::CString<256> DSCCPT;
    std::int32_t TREG = 0;
    std::int32_t REGCPT = 0;  // thousandths of the employee's concepts done
    rt::Time HRAFNL{};
    rt::Time HRATTL{};
    double HORAS = 0;
    double VALORES = 0;
    double NUMERO = 0;
    double VARIABLE = 0;
    // The day indicator of the employee's payroll (NOM.IND_DIAS), set by the settlement run.
    std::int32_t IND_DIAS = 0;
    // The classification keyword and range of the run, and the employee of a re-run (also
    // the employee being computed, for the clean-up of one employee).
    rt::CString<21> CLASIFICA;
    rt::CString<21> DESDE;
    rt::CString<21> HASTA;
    rt::CString<21> E_D;
    // Day 31 handling of the vacation routines ("VAC:DIA31").
    rt::CString<11> VAC31;
    // The payroll class's vacation and service-bonus values, or the employee's vacation
    // class's.
    double DIAS_VAC = 0;
    double PRIM_VAC = 0;
    rt::CString<2> TP_PRIM;
    double DIAS_P_SERV = 0;
    rt::CString<2> TIPO_P_SERV;
    double W_PRIMA_V = 0;  // vacation bonus of the employee in the period
    // The salary record in force: its type, its load or template reference, its salary
    // percentage and plus (100 unless the type gives them).
    rt::CString<3> HSLTPSALARIO;
    rt::CString<41> HSLCNMED;
    double HSLPORCDESAL = 100;
    double HSLPLUS = 100;
    std::uint8_t ENC_INC180 = 0;  // an incapacity beyond 180 days was found
    double VALOR_A = 0;           // a work value the concept loop sets to 0 for each employee
};
