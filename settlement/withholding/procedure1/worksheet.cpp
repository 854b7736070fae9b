// The withholding worksheet row of one computation: who, in which settlement period, the
// groupings used, each base and deduction of the month, the exempt income, the rate, the
// tax unit and the withholding, with the copy of the employee's profile.
#include <string>

#include "common/average/worksheet_rows.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/meft.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

// Copies the employee's data into the row as they stand at the time of the computation, so later
// changes to the employee do not alter it. The procedure copied is the one in force after
// read_settings, which may have changed it to "1". It must follow the clearing of MEFT, as
// meft_row_start arranges.
void meft_employee_profile() {
    MEFT.APELLIDO = EMP.APELLIDO.clip();
    MEFT.NOMBRE = EMP.NOMBRE.clip();
    MEFT.F_INGRESO = EMP.F_INGRESO;
    MEFT.F_ANTIGUEDAD = EMP.F_ANTIGUEDAD;
    MEFT.AREA = EMP.AREA.clip();
    MEFT.OFICIO = EMP.OFICIO.clip();
    MEFT.TURNO = EMP.TURNO.clip();
    MEFT.HORARIO = EMP.HORARIO.clip();
    MEFT.REL_LABORAL = EMP.REL_LABORAL.clip();
    MEFT.REL_SINDICAL = EMP.REL_SINDICAL.clip();
    MEFT.GRUPO = EMP.GRUPO.clip();
    MEFT.SUBGRUPO = EMP.SUBGRUPO.clip();
    MEFT.PROCEDIMTO = EMP.PROCEDIMTO.clip();
    MEFT.PORC_RFTE = EMP.PORC_RFTE;
    MEFT.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
    MEFT.CLASE_DOCTO = EMP.CLASE_DOCTO.clip();
    MEFT.FORMAPAGO = EMP.FORMAPAGO.clip();
    MEFT.BANCO = EMP.BANCO.clip();
    MEFT.SUCURSAL = EMP.SUCURSAL.clip();
    MEFT.CTA_BCO = EMP.CTA_BCO.clip();
    MEFT.DPTO = EMP.DPTO.clip();
    MEFT.CCOSTO = EMP.CCOSTO.clip();
    MEFT.ESTADO = EMP.ESTADO.clip();
    MEFT.F_NACE = EMP.F_NACE;
    MEFT.F_RETIRO = EMP.F_RETIRO;
    MEFT.F_ULT_SALAR = EMP.F_ULT_SALAR;
    MEFT.IND_P_LIQ = EMP.IND_P_LIQ.clip();
    MEFT.F_JUBILADO = EMP.F_JUBILADO;
    MEFT.TP_CONTR = EMP.TP_CONTR.clip();
    MEFT.F_VCMT_CONTR = EMP.F_VCMT_CONTR;
    MEFT.FACT_PREST = EMP.FACT_PREST;
    MEFT.JORNADA = EMP.JORNADA.clip();
    MEFT.N_HRS_P = EMP.N_HRS_P;
    MEFT.CLASE_VAC = EMP.CLASE_VAC.clip();
    MEFT.TERCERO = EMP.TERCERO.clip();
    MEFT.DIAS_PRUEBA = EMP.DIAS_PRUEBA;
    MEFT.FCH_L50 = EMP.FCH_L50;
    MEFT.CDG_CCF = EMP.CDG_CCF.clip();
    MEFT.TELEFONO = EMP.TELEFONO.clip();
    MEFT.EXTENSION = EMP.EXTENSION.clip();
    MEFT.CIUDAD = EMP.CIUDAD.clip();
    MEFT.CLASE = EMP.CLASE.clip();
    MEFT.UBICACION = EMP.UBICACION.clip();
    MEFT.NIVEL = EMP.NIVEL.clip();
    MEFT.SECCION = EMP.SECCION.clip();
    MEFT.SUC_CIA = EMP.SUC_CIA.clip();
    MEFT.VAR_TRA_01 = EMP.VAR_TRA_01;
    MEFT.VAR_TRA_02 = EMP.VAR_TRA_02;
    MEFT.VAR_TRA_03 = EMP.VAR_TRA_03;
    MEFT.VAR_TRA_04 = EMP.VAR_TRA_04;
    MEFT.VAR_TRA_05 = EMP.VAR_TRA_05;
    MEFT.VAR_TRA_06 = EMP.VAR_TRA_06;
    MEFT.VAR_TRA_07 = EMP.VAR_TRA_07;
    MEFT.VAR_TRA_08 = EMP.VAR_TRA_08;
    MEFT.VAR_TRA_09 = EMP.VAR_TRA_09;
    MEFT.VAR_TRA_10 = EMP.VAR_TRA_10;
    MEFT.CDGCIA = EMP.CDGCIA.clip();
    MEFT.CIUDAD_N = EMP.CIUDAD_N.clip();
    MEFT.CLASE_EMP = EMP.CLASE_EMP.clip();
    MEFT.IDEMPLEADOOR = EMP.IDEMPLEADOOR.clip();
    MEFT.DIVISION = EMP.DIVISION.clip();
    MEFT.SUBDIVISION = EMP.SUBDIVISION.clip();
    MEFT.PROYECTO = EMP.PROYECTO.clip();
    MEFT.TIPO_COTIZANTE = EMP.TIPO_COTIZANTE.clip();
    MEFT.PRODUCTO = EMP.PRODUCTO.clip();
    MEFT.CNSHSL = EMP.CNSHSL;
    MEFT.NROCONTRATO = EMP.NROCONTRATO.clip();
}

// Rounds the withholding and the final discount in LOC itself, not just in the row, so whatever
// reads them after CREAR_MEFT gets the rounded amounts. Only the first letter of the setting
// counts, in either case.
void Ldf74::REDONDEOMEFT() {
    const std::string code = up(settlement::variable("Ldf:Redondeo", 20));
    REDONDEOMEFT_ = code.substr(0, 1);
    double step = 1;
    // An empty setting is turned into a space, which falls to the default step of 1. With 123,456,
    // "D" gives 123,460 and "C" gives 123,500, while "T" keeps two decimals.
    switch (code.empty() ? ' ' : code[0]) {
        case 'D':
            step = 10;
            break;
        case 'C':
            step = 100;
            break;
        case 'M':
            step = 1000;
            break;
        case 'T':
            step = 0.01;
            break;
        default:
            step = 1;
    }
    if (debugging())
        debug("Antes redondeo cocepto" + concept_code() + " meft redondeoMeft " +
              REDONDEOMEFT_.clip() + " LOC:RETENCION " + rt::num_text(LOC.RETENCION) +
              " LOC:DESFINAL " + rt::num_text(LOC.DESFINAL));
    LOC.RETENCION = rt::round_to(LOC.RETENCION, step);
    LOC.DESFINAL = rt::round_to(LOC.DESFINAL, step);
    if (debugging())
        debug("Despues redondeo cocepto" + concept_code() + " meft redondeoMeft " +
              REDONDEOMEFT_.clip() + " LOC:RETENCION " + rt::num_text(LOC.RETENCION) +
              " LOC:DESFINAL " + rt::num_text(LOC.DESFINAL));
}

// Prepares the part of the row that does not depend on the amounts: its key, who ran it and the
// employee's profile. It clears the whole record, so the caller must fill in bases and deductions
// afterwards.
void meft_row_start(std::string_view kind, std::string_view concept_code) {
    const ZelotModule& m = ZELOT::MOD;
    MEFT.clear();
    MEFT.TIPO_NOM = EMP.TIPO_NOM.clip();
    MEFT.CLASE_NOM = EMP.CLASE_NOM.clip();
    // The year, month and period come from the settlement module, not from the GLO fields that the
    // month's computation works with.
    MEFT.ANO = m.ANO_O.clip();
    MEFT.MES = m.MES_O.clip();
    MEFT.PERIODO = m.PRD_O.clip();
    MEFT.EMPLEADO = EMP.EMPLEADO.clip();
    MEFT.CONCEPTO = std::string(concept_code);
    MEFT.PROCEDIMIENTO = EMP.PROCEDIMTO.clip();
    MEFT.PORCENTAJE = EMP.PORC_RFTE;
    MEFT.TIPO_RET = std::string(kind);
    // The date of the run, not the retirement or payment date.
    MEFT.F_LIQ = rt::today();
    MEFT.TIPO = "LQE";
    MEFT.USUARIO = GLO.USUARIO.clip();
    MEFT.COMPANIA = GLO.CIAUSR.clip();
    meft_employee_profile();
}

// Adds whatever MEFT holds at the moment. A failure is traced and counted but not returned, so the
// caller goes on with the settlement without knowing that the row is missing.
void meft_row_add() {
    // Held with the header's lines while they wait (add_worksheet_row).
    if (add_worksheet_row()) {
        worksheet_rows::note_written();
        return;
    }
    // The error text and code are read here, before anything else is done with the database.
    trace_line("ERROR CREANDO MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " ERROR " + rt::error_text() +
               " - MEFT - " + std::to_string(rt::error_code()));
    rt::count_failure();
}

// Runs last, once the bases, deductions and withholding are in LOC, since it copies them without
// computing any. Several columns carry something other than their name suggests, so a reader of
// the table has to go by the assignments here.
void Ldf74::CREAR_MEFT() {
    if (debugging())
        debug("    CREAR_MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " TBC:CONCEPTO " + concept_code());
    // Must come before the copy, or the row would show amounts that differ from the rounded ones
    // left in LOC.
    REDONDEOMEFT();
    // The guard lives until the method ends, so it covers both the filling and the adding of the
    // row.
    rt::OpenedHere meft(MEFT);
    meft_row_start("ORDINARIA", concept_code());
    MEFT.AGRUP_HRS = PRF_.GRV_BAS.clip();
    MEFT.AGRUP_ORD = PRF_.GRV_ORD.clip();
    MEFT.AGRUP_SBR = PRF_.GRV_SBR.clip();
    MEFT.AGRUP_EXT = PRF_.GRV_EXT.clip();
    MEFT.AGRUP_LEG = PRF_.GRV_LEG.clip();
    // These two groupings are set by TICKET, which leaves them untouched when ticket control is
    // neither "S" nor "D".
    MEFT.AGRUP_BON = TBD.AGRUPTIKET.clip();
    MEFT.AGRUP_SALBON = TBD.AGRBASETIKET.clip();
    MEFT.AGRUP_DED = PRF_.DED_STP.clip();
    MEFT.AGRUP_RETEXE = PRF_.CPT_RFT.clip();
    MEFT.BASE_HRS = LOC.BASE_HRS;
    MEFT.BASE_ORD = LOC.BASE_ORD;
    MEFT.BASE_SBR = LOC.BASE_SBR;
    MEFT.BASE_EXT = LOC.BASE_EXT;
    MEFT.BASE_LEG = LOC.BASE_LEG;
    // The salary compared with the tickets' ceiling and the tickets cross over.
    MEFT.BASE_BON = LOC.SAL_BONOS;
    MEFT.BASE_SALBON = LOC.BONOS;
    // The contributions as PROCESONORMAL stored them, before their limit was applied.
    MEFT.BASE_DED = LOC.DED_CTOP;
    MEFT.BASE_RETEXE = LOC.DED_CTOPF;
    MEFT.BONOS_APLIC = 0;
    MEFT.DEDUCCION = LOC.DED_STOP;
    MEFT.RENTA_EXCENTA = LOC.DED_TOPEF;
    MEFT.RENTA_APLICADA = LOC.TOP_REXE;
    MEFT.SALUD_OBLIG = LOC.DED_SALUD;
    MEFT.VAR_VIVIENDA = LOC.VAR_VIVI;
    MEFT.VAR_SALUD_PREP = LOC.VAR_PREI;
    MEFT.VAR_DEPENDIENTE = LOC.VAR_DEPI;
    MEFT.VAR_01 = LOC.TOP_DEDAPV;
    // Comes from the working field, after the limit, whereas VALOR4 below has the same
    // contributions before it. With 2,500,000 contributed and a limit of 2,000,000, the two
    // columns show both figures.
    MEFT.VAR_02 = wDedTopAPV;
    MEFT.VIVIENDA_APLIC = LOC.VAR_VIVF;
    MEFT.SALUD_PREP_APLI = LOC.VAR_PREF;
    MEFT.DEPEN_APLIC = LOC.VAR_DEPF;
    // Holds the total of deductions after TOPE_DEDUCC, and VALOR_VAR1 the total before it, so
    // comparing them shows how much the overall limit cut.
    MEFT.BONO_APLIC = LOC.DEDUCFIN;
    MEFT.VALOR_VAR1 = LOC.TOTALDED;
    MEFT.VALOR_VAR2 = LOC.TOPE_DEF;
    MEFT.BASE1 = LOC.BASE1;
    MEFT.EXCENTO = LOC.EXENTOI;
    MEFT.EXENTO_APLIC = LOC.EXENTOF;
    MEFT.BASE2 = LOC.BASEGRVP;
    // This is the rebuilt base in pesos, not a number of tax units; the unit's value goes in
    // VLRUVT.
    MEFT.BASEUVT = LOC.BASEGRV1;
    MEFT.RETENCION = LOC.RETENCION;
    MEFT.BASE = LOC.BASEGRVP;
    MEFT.TARIFA = LOC.PORC;
    MEFT.VLRUVT = LOC.VLRUVT;
    MEFT.VALOR1 = LOC.PAGOANT;
    MEFT.VALOR2 = LOC.DESFINAL;
    MEFT.VALOR4 = LOC.DED_APV;
    // Carries the grouping of the capped deductions. It is blank when PROCESONORMAL emptied it
    // because the TOPOBLPR setting excludes the employee's procedure.
    MEFT.CONVENIO = PRF_.DED_TOP.clip();
    meft_row_add();
    if (debugging())
        debug("    DESPUES CREAR_MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " TBC:CONCEPTO " +
              concept_code());
}

}  // namespace settlement_withholding
