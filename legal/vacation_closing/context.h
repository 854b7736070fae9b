// The one context of the vacation-consolidation closing: the window's variables, the
// payments of the period and the run's values, with its routines as methods.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "legal/vacation_closing/cierreecse.h"

namespace TOSK {

struct WicCierreEcse {
    std::string AGRUPACION;  // "Tosk:AgrupacionECSE": the concepts that pay the balances
    std::uint8_t DEBUGMLQMCN = 0, DLL_EXT = 0;
    // Per employee, the payments of the period.
    struct VacEntry {
        std::string EMPLEADO;
        double VALOR = 0;
    };
    std::vector<VacEntry> QVAC;
    std::uint8_t closed_before = 0;  // the period's balances were paid by an earlier closing
    long RegEmp = 0;                 // balances already paid by the period
    double SALDO = 0;                // the employee's payment still to apply
    bool ended = false;              // a failed statement ended the run
    VacationClosingRun* out = nullptr;
    VacationClosingPeriod* period = nullptr;  // the period being closed

    void LEE_PARAMETROS();
    void REGISTRO_GLOBAL();
    void ACEPTAR();
    void CIERRE_PERIODO();
    bool CARGAR_PAGO();
    bool CANCELA_ECSE(const VacEntry& v);
    void dbg(const std::string& text) const;
    // A failed statement: traced, counted, the run ended with the error's text.
    void sql_stop(const std::string& text, const std::string& statement);
};

}  // namespace TOSK
