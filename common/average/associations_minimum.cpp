// Pieces of the average taken from elsewhere: the value an employee's membership of an
// association carries, the legal minimum wage of the year, and the basic salary in force
// when no variable pay was accumulated.
#include <string>

#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

void Promsal::BUSCAR_ASE() {
    rt::OpenedHere open(ASE);
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.clip();
    ASE.CONCEPTO = rt::clip(CPTASOCOTR);
    ASE.ASOCIACION = rt::clip(ASOCOTR);
    if (ASE.get(ASE.ASELLAVE)) {
        VERIFICA_ASE();
        return;
    }
    if (debugging())
        debug("Asociacion No encontrada  " + rt::clip(ASOCOTR) + " Para el concepto " +
              rt::clip(CPTASOCOTR) + " Empleado " + EMP.EMPLEADO.clip());
}

void Promsal::BUSCAR_GRUPOG() {
    rt::OpenedHere open(ASE);
    SQL = " SELECT * FROM ASE  WHERE  ASE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
          " ASE.ASOCIACION = " + FNSQLFMT(rt::clip(ASOCOTR)) +
          " ORDER BY ASE.ASOCIACION,ASE.CONCEPTO ";
    if (debugging()) debug("BUSCAR GRUPOG DE ASOCIACIONES " + SQL);
    if (!ASE.send_sql(SQL)) {
        rechazada(" ERROR EN CONCEPTO " + TBC.CONCEPTO.clip() + " O_PROMSAL ASE " +
                      std::to_string(rt::error_code()) + " " + rt::clip(rt::driver_message()) +
                      " " + SQL,
                  "las asociaciones");
        return;
    }
    // The concepts are looked up in a reader of their own, so that the caller's concept
    // stays in CPT's buffer. Deductions (kind 2) carry no value into the average.
    CptTable concepts;
    rt::OpenedHere open_concepts(concepts);
    while (ASE.next()) {
        concepts.clear();
        concepts.CONCEPTO = ASE.CONCEPTO.clip();
        if (!concepts.get(concepts.CPTLLAVE)) continue;
        if (rt::clip(concepts.TIPO.str()) == "2") continue;
        VERIFICA_ASE();
    }
}

bool Promsal::MINIMO_LEGAL() {
    MINIMO = VSY.SAL_MIN_LEGA;
    if (MINIMO > 0) return true;
    const std::string year = std::to_string(rt::year_of(PRS.F_FIN));
    const double legal = rt::to_number(LEERESSO_P(year, "SALARIOS"));
    if (legal <= 0) {
        // No legal minimum for the year: nothing to raise the average to. The shared buffer
        // keeps what it had, so that no later reader computes a cap from a negative wage.
        MINIMO = 0;
        trace_line(" O_PROMSAL Salario minimo legal no encontrado para el año " + year +
                   " Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip() +
                   ": no se ajusta al minimo");
        return false;
    }
    MINIMO = legal;
    VSY.SAL_MIN_LEGA = legal;
    return true;
}

void Promsal::VERSALEMPLEADO() {
    if (VLRACU > 0) return;
    ULTIMO_SALARIO();
    SAL_PRO_LIQ =
        divide(SLRBSCPRD * TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA, "dias y horas del periodo") *
        FCTJOR * hslfactor;
    if (debugging())
        debug(" VERSALEMPLEADO Prs:Tipo_Sal " + PRS.TIPO_SAL.clip() + " Loc:SlrBscPrd " +
              rt::num_text(SLRBSCPRD) + " hslfactor$ " + rt::num_text(hslfactor) +
              " Loc:Sal_Pro_Liq " + rt::num_text(SAL_PRO_LIQ));
    SALARIO_AL_100();
}

}  // namespace salary_average
