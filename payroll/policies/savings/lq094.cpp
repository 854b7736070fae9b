// The savings contribution policy: every novelty of the concept is one contribution (its
// value, or a percentage of the hourly salary for an employee paid in another currency),
// posted under the concept with its own cost centre and savings number; beside it an
// additional contribution on the period's salary hours, at a percentage drawn from the
// savings account's instalment, from a bracket table, or from what a table-based
// contribution left of a maximum, delivered as a line of another concept or as an employee
// variable.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/caches.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vep.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace savings {

namespace {

using policy::num;
using policy::up;

struct GrpTbc {
    rt::String<1> PM1PS1;
    rt::String<3> TURNO;
    double VLR_1 = 0;
    double VLR_2 = 0;
    rt::String<1> FCAMBIO;
    rt::String<1> PROCNEG;
    rt::String<4> CPTADIC;
    double PRCMAX = 0;
    rt::String<1> POROTRMND;
    rt::String<1> TIPCALCABONO;
    rt::String<1> TIPABONO;
    rt::String<2> TABLAIMP;
    rt::String<1> CALAPORTEADC;
    rt::String<1> ABONOCALC;
    rt::String<1> OPERACION;
    rt::String<2> GENCALCAD;
    double FACTORCAL = 0;
    rt::String<20> VARIABLE;
    rt::String<1> TIPOVARABONO;
    rt::String<20> TIPOVAR;
};

struct Lq094 : policy::Frame {
    Lq094() : policy::Frame("LQ094") {}

    GrpTbc TBC_;
    double HORASPRD = 0;      // hours of the period
    double PRCABONAR = 0;     // instalment percentage of the savings account
    double PRCADICIONAL = 0;  // additional percentage
    double APORTEPRD = 0;     // contribution of the period, later the additional one
    double APORTE = 0;        // contribution to post, projected to a month with "M"
    double HOURLY = 0;        // the hourly salary in force
    TabNEntry NOVELTY;        // the novelty being valued

    void body() {
        GLO.W_HRS_BASA = 0;
        GLO.W_HRS_BASD = 0;
        LIQUIDA();
    }

    void LIQUIDA() {
        DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
        N_CON_PER = static_cast<std::uint8_t>(rt::to_whole(policy::number("N_Con_Per")) & 0xFF);
        RESTVAC = std::string(rt::first_chars(policy::variable("RestVac"), 1));
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        if (GLO.N_NVN == 0) return;
        const std::string code = TBC.CONCEPTO.clip();
        TabNQueue& q = GLO.TAB_N;
        auto of_concept = [&](const TabNEntry& n) { return n.CONCEPTO.clip() == code; };
        if (!q.get_first(of_concept)) return;
        policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
        policy::read_param(TBC_.TURNO, "Turno");
        policy::read_param(TBC_.VLR_1, "Vlr_1");
        policy::read_param(TBC_.VLR_2, "Vlr_2");
        policy::read_param(TBC_.FCAMBIO, "Fcambio");
        policy::read_param(TBC_.PROCNEG, "ProcNeg");
        policy::read_param(TBC_.CPTADIC, "CptAdic");
        policy::read_param(TBC_.PRCMAX, "PrcMax");
        policy::read_param(TBC_.POROTRMND, "PorOtrMnd");
        policy::read_param(TBC_.TIPCALCABONO, "TipCalcAbono");
        policy::read_param(TBC_.TIPABONO, "TipAbono");
        policy::read_param(TBC_.ABONOCALC, "AbonoCalc");
        policy::read_param(TBC_.GENCALCAD, "GenCalcAd");
        HOURLY = GLO.W_SALH_ACT;
        if (debugging())
            debug(" LQ094 CptAdic " + TBC_.CPTADIC.str() + " PrcMax " + num(TBC_.PRCMAX) +
                  " TipCalcAbono " + TBC_.TIPCALCABONO.str() + " TipAbono " + TBC_.TIPABONO.str() +
                  " AbonoCalc " + TBC_.ABONOCALC.str() + " GenCalcAd " + TBC_.GENCALCAD.str() +
                  " Salario hora " + num(HOURLY));
        // The novelties of the concept follow one another in the queue.
        long position = q.pointer();
        while (position <= q.records()) {
            q.get(position);
            if (!of_concept(q.buffer)) break;
            NOVELTY = q.buffer;
            GLO.W_CCOSTO = NOVELTY.CCOSTO.str();
            GLO.TBW = rt::fit_fixed(rt::first_chars(NOVELTY.N_PRESTAMO.str(), 12), 12) +
                      rt::sub(GLO.TBW.str(), 13, 18);
            CALCULAAHE();
            VALORIZA();
            ++position;
        }
    }

    void CALCULAAHE() {
        if (TBC_.TIPCALCABONO.blank()) TBC_.TIPCALCABONO = "N";
        HORASPRD = TNM.HRS_DIA * TNM.DIAS_P;
        const std::string method = up(TBC_.TIPCALCABONO);
        if (method == "N") {
            BUSCAOTRAMND();
            PROYECTAAHE();
            policy::read_param(TBC_.CALAPORTEADC, "CalAporteAdc");
            if (TBC_.CALAPORTEADC.blank()) return;
            ABREAHE();
            if (up(TBC_.ABONOCALC) == "S") {
                CALCULAADC();
                if (PRCADICIONAL <= 0) {
                    APORTEPRD = 0;
                } else {
                    PRCADICIONAL = std::min(PRCADICIONAL, TBC_.PRCMAX);
                    APORTEPRD = HOURLY * HORASPRD * PRCADICIONAL / 100;
                }
            }
        } else if (method == "T") {
            policy::read_param(TBC_.TABLAIMP, "TablaImp");
            if (TBC_.TABLAIMP.blank()) return;
            TBC_.CALAPORTEADC = "S";
            ABREAHE();
            BUSCAAPORTABLA();
        } else if (method == "R") {
            TBC_.CALAPORTEADC = "S";
            ABREAHE();
            BUSCAOTRAMND();
            PROYECTAAHE();
            TBC_.ABONOCALC = "S";
            CALCULAADC();
            COMPARAADC();
            APORTEPRD = HOURLY * HORASPRD * PRCADICIONAL / 100;
        }
        if (debugging())
            debug(" CALCULAAHE Metodo " + method + " Porcentaje cuota " + num(PRCABONAR) +
                  " Porcentaje adicional " + num(PRCADICIONAL) + " Horas periodo " + num(HORASPRD) +
                  " Aporte periodo " + num(APORTEPRD) + " Aporte " + num(APORTE));
    }

    void BUSCAOTRAMND() {
        APORTEPRD = NOVELTY.VALOR;
        // For an employee paid in another currency the value is a percentage in hundredths.
        if (up(TBC_.POROTRMND) == "S" && RUVAK::MOD.OTRAMND != 0)
            APORTEPRD = HOURLY * HORASPRD * NOVELTY.VALOR / 10000;
    }

    void PROYECTAAHE() {
        APORTE = APORTEPRD;
        if (up(TBC_.TIPABONO) == "M")
            APORTE = policy::quotient(APORTEPRD, HORASPRD, "LQ094 PROYECTAAHE") * TNM.HORS_POR_MES;
    }

    void ABREAHE() {
        rt::OpenedHere ahe(AHE);
        AHE.clear();
        AHE.N_AHORRO = NOVELTY.N_PRESTAMO.str();
        if (AHE.get(AHE.AHELLAVE_N)) PRCABONAR = AHE.VR_CUOTA;
        if (debugging())
            debug(" ABREAHE N_Ahorro " + NOVELTY.N_PRESTAMO.str() + " Cuota " + num(PRCABONAR));
    }

    void CALCULAADC() {
        if (PRCABONAR <= 0) return;
        policy::read_param(TBC_.OPERACION, "Operacion");
        if (TBC_.OPERACION.blank()) TBC_.OPERACION = "D";
        TBC_.FACTORCAL = policy::number("FactorCal") / 100;
        if (TBC_.FACTORCAL <= 0) TBC_.FACTORCAL = 2;
        PRCABONAR = PRCABONAR / 100;
        const std::string operation = up(TBC_.OPERACION);
        if (operation == "D") {
            PRCADICIONAL = PRCABONAR / TBC_.FACTORCAL;
        } else if (operation == "M") {
            PRCADICIONAL = PRCABONAR * TBC_.FACTORCAL;
        }
        if (debugging())
            debug(" CALCULAADC Operacion " + TBC_.OPERACION.str() + " FactorCal " +
                  num(TBC_.FACTORCAL) + " Porcentaje adicional " + num(PRCADICIONAL));
    }

    void BUSCAAPORTABLA() {
        if (PRCABONAR <= 0) return;
        if (O_TABIMP(TBC_.TABLAIMP.str(), PRCABONAR / 100) == 0) return;
        PRCADICIONAL = TIM.VAR_IMP_01 / 100;
        // What the table's percentage leaves of the maximum; a table above the maximum
        // leaves nothing, so a later method "R" never pays more than the maximum.
        const double left = rt::truncate(TBC_.PRCMAX - PRCADICIONAL);
        RUVAK::MOD.PRCRESTAN = static_cast<std::uint8_t>(std::clamp(left, 0.0, 255.0));
        if (debugging())
            debug(" BUSCAAPORTABLA TablaImp " + TBC_.TABLAIMP.str() + " Porcentaje " +
                  num(PRCADICIONAL) + " Restante " + num(RUVAK::MOD.PRCRESTAN));
        BUSCAOTRAMND();
        PROYECTAAHE();
        APORTEPRD = HOURLY * HORASPRD * PRCADICIONAL / 100;
    }

    void COMPARAADC() {
        if (PRCADICIONAL <= 0) return;
        if (RUVAK::MOD.PRCRESTAN == 0) {
            PRCADICIONAL = 0;
        } else {
            PRCADICIONAL =
                std::min({PRCADICIONAL, TBC_.PRCMAX, static_cast<double>(RUVAK::MOD.PRCRESTAN)});
        }
        if (debugging())
            debug(" COMPARAADC Restante " + num(RUVAK::MOD.PRCRESTAN) + " Porcentaje adicional " +
                  num(PRCADICIONAL));
    }

    void VALORIZA() {
        GLO.W_VLR_LIQ = APORTE;
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
        const std::string destination = up(TBC_.GENCALCAD);
        if (destination == "LQ") {
            LIQAPORADIC();
        } else if (destination == "VE") {
            BUSCAVAREVM();
        }
        GLO.W_HRS_BASA = 0;
        GLO.W_HRS_BASD = 0;
    }

    bool MVTLIQ() override {
        if (!policy::restriction_lets_through()) return false;
        if (debugging())
            debug(" LQ094 MVTLIQ Concepto " + TBC.CONCEPTO.str() + " Horas " + num(GLO.W_HRS_LIQ) +
                  " Valor " + num(GLO.W_VLR_LIQ));
        O_MVTLIQ();
        return true;
    }

    void LIQAPORADIC() {
        if (TBC_.CALAPORTEADC.str() != "S") return;
        const std::string concept_code = TBC.CONCEPTO.str(), kind = TBC.TIPO.str();
        PROYECTAAHE();
        TBC.CONCEPTO = TBC_.CPTADIC.str();
        // The line takes the additional concept's own kind: an employer's contribution is
        // not the employee's deduction.
        TBC.TIPO = kind_of(TBC_.CPTADIC.str(), kind);
        GLO.W_VLR_LIQ = APORTE;
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
        TBC.CONCEPTO = concept_code;
        TBC.TIPO = kind;
    }

    // The kind of a concept as the catalogue defines it; `otherwise` when it has no row.
    static std::string kind_of(const std::string& concept_code, const std::string& otherwise) {
        rt::OpenedHere cpt(CPT);
        const rt::RecordSnapshot held = CPT.snapshot();
        CPT.clear();
        CPT.CONCEPTO = concept_code;
        const std::string kind = CPT.get(CPT.CPTLLAVE) ? CPT.TIPO.str() : otherwise;
        CPT.restore(held);
        return kind;
    }

    void BUSCAVAREVM() {
        if (TBC_.CPTADIC.blank() || APORTEPRD <= 0) return;
        policy::read_param(TBC_.TIPOVARABONO, "TipoVarAbono");
        if (TBC_.TIPOVARABONO.blank()) TBC_.TIPOVARABONO = "A";
        PROYECTAAHE();
        APORTEPRD = rt::round_to(APORTE, 1);
        TBC_.VARIABLE = rt::fit_fixed(TBC.CONCEPTO.str(), 4) +
                        rt::fit_fixed(TBC_.CPTADIC.str(), 4) + rt::fit_fixed(GLO.ANO.str(), 4) +
                        rt::fit_fixed(GLO.MES.str(), 2) + rt::fit_fixed(GLO.PRD.str(), 2);
        const std::string type = up(TBC_.TIPOVARABONO);
        TBC_.TIPOVAR = type == "A" ? "Alfanumerica" : type == "N" ? "Numerica" : "";
        const std::string variable = TBC_.VARIABLE.clip();
        const std::string amount =
            type == "N" ? rt::format_number(APORTEPRD, "@N14") : rt::num_text(APORTEPRD);
        if (debugging())
            debug(" BUSCAVAREVM Variable " + variable + " Tipo " + TBC_.TIPOVAR.str() + " Valor " +
                  amount);
        if (!write_definition(variable) || !write_value(variable, amount)) {
            trace_line(" LQ094 ERROR variable del empleado " + variable + " " +
                       EMP.EMPLEADO.clip() + " " + rt::error_text() + " " + rt::driver_message());
            O_CREAMG("Aporte adicional " + TBC.CONCEPTO.clip() + " no grabado en " + variable);
            RUVAK::report_run_failure(
                "el aporte adicional no se grabó en la variable del "
                "empleado " +
                variable + ": " + rt::error_text());
        }
    }

    // A keyed fetch that failed for another reason than a missing row.
    static bool fetch_failed() {
        const int code = rt::error_code();
        return code != rt::kNoError && code != rt::kRecordNotFound &&
               code != rt::kNoRecordAvailable;
    }

    // The variable's definition, added when no row has it (another process may add it at
    // the same moment: its row is as good as ours).
    bool write_definition(const std::string& variable) {
        rt::OpenedHere vep(VEP);
        VEP.clear();
        VEP.VARIABLE_ = variable;
        if (VEP.get(VEP.VEPLLAVE)) return true;
        if (fetch_failed()) return false;
        VEP.clear();
        VEP.VARIABLE_ = variable;
        VEP.TP_VARIABLE = TBC_.TIPOVAR.clip();
        VEP.DESCRIPCION = "Adicional del concepto " + TBC.CONCEPTO.clip();
        VEP.DLL_LIQ = "";
        if (VEP.add()) return true;
        return rt::error_code() == rt::kDuplicateKey;
    }

    // The employee's row of the variable: updated when it exists, added otherwise (updated
    // after all when another process added it first).
    bool write_value(const std::string& variable, const std::string& amount) {
        rt::OpenedHere emv(EMV);
        for (int attempt = 0; attempt < 2; ++attempt) {
            EMV.clear();
            EMV.EMPLEADO = EMP.EMPLEADO.str();
            EMV.VARIABLE_ = variable;
            if (EMV.get(EMV.EMVLLAVE)) {
                EMV.DATO = amount;
                return EMV.put();
            }
            if (fetch_failed()) return false;
            EMV.clear();
            EMV.EMPLEADO = EMP.EMPLEADO.str();
            EMV.VARIABLE_ = variable;
            EMV.DATO = amount;
            EMV.DOCTO_IDENT = "";
            if (EMV.add()) return true;
            if (rt::error_code() != rt::kDuplicateKey) return false;
        }
        return false;
    }
};

}  // namespace

}  // namespace savings

void LQ094() {
    savings::Lq094 call;
    call.body();
}
