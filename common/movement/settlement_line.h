// The settlement line writer's working state, shared by its steps: the line itself and
// its devolution here (settlement_line.cpp), the running net with its deduction controls,
// the health novelty, the values by cost centre and the health distribution in
// settlement_deductions.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace settlement {

// Hours and value gathered for one cost centre.
struct CostCentreShare {
    double HORAS = 0;
    double VALOR = 0;
};

struct GrabarLqd {
    // The call's arguments; the steps change the hours, value and days in place.
    std::string PrmCptPag;
    double DIAS = 0;
    double PrmHrsCpt = 0;
    double PrmVlrCpt = 0;
    double SAL_PRO = 0;
    std::string PRESTAMO;

    // Settings read at the start of the call (letters clipped; upper-cased except
    // REDONDEARHRS and MNJ_CONTRAT, which must match exactly).
    bool DEBUG = false;
    std::string ENVIOSALUD;
    double DEVMINIMO = 0;
    std::string PASARNVN, BASESALUD, APLICA_NS, LIQINDIV, TPCTROLDED, MNJ_CONTRAT;
    double PORCONDDED = 0;
    std::string DISTRIBSALUD, REDONDEARHRS;
    // The in-kind code the concept type step reads; empty before it runs.
    std::string ESPECIE;

    rt::Date LQDF_Retiro{};
    // The cost centre a distributed health line carries, whatever the header holds;
    // empty for every other line.
    std::string CCOSTO_LINEA;
    // The newest line of the concept after a reliquidation line (0: none found).
    std::int32_t NUEVA_RELIQ = 0;

    // The per-cost-centre queue of the values by cost centre and the health distribution,
    // in cost-centre order.
    std::map<std::string, CostCentreShare> QNVNCCO;

    void run();
    void LEER_PARAMETROS();
    void debug(const std::string& line) const;
    bool debugging() const;
    // A variable of the concept being paid, or of the current concept of the queue: its
    // first `width` characters, clipped (upper-cased unless `exact`).
    std::string variable_of_paid(std::string_view name, std::size_t width,
                                 bool exact = false) const;
    std::string variable_of_current(std::string_view name, std::size_t width,
                                    bool exact = false) const;

    // ---- The line (settlement_line.cpp) ----
    void REDONDEAR();
    void CONVERTIR_MONEDA();
    // Writes the line of the working state; true when a line was added or updated.
    bool grabarlqd_();
    void ESTRUCTURA();
    void SUCURSAL_AMA();
    void moverespecie();
    void VALIDACIONES_LQD();
    void VERRELIQUIDACION();
    void DEVOLUCION();

    // ---- Deduction controls and the health steps (settlement_deductions.cpp) ----
    void TIPOCPT();
    void CTL_DEDUC();
    void CTL_DED_COND();
    void NOVEDAD_SALUD();
    void VALORES_POR_CCOSTO();
    void DISTRIBUIRSALUD();
    void buscarporNVN(double default_rate);
    void buscarporLQD(double default_rate);
    void factor_prestacional();
};

}  // namespace settlement
