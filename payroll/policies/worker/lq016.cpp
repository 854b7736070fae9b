// A value of the worker rather than of the concept (an employee variable, a fixed
// percentage, a bank account's tariff, the degree, experience and training allowances, or a
// worker variable), paid by the concept's payment form: unchanged, in proportion to hours,
// per dependant, as a share of the hourly salary between two caps, or as the contribution to
// an investment fund whose employer cap comes from a bracket table. Posted through the
// restriction step.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/basis.h"
#include "common/employee.h"
#include "common/incometax.h"
#include "common/salary.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace worker_value {

namespace {

using policy::num;
using policy::quotient;
using policy::up;

struct GrpTbc {
    std::uint8_t N_VAR_TRAB = 0;
    rt::String<1> TIPVAR;
    rt::String<25> EMVVARIABLE;
    rt::String<1> NPAG;
    rt::String<4> FORMAPAGO;
    rt::String<1> TIPOPROP;
    rt::String<4> AGRUPPAGA;
    rt::String<2> CLASETIMP;
    std::uint8_t NVARMINIMO = 0;
    std::uint8_t NVARTOPFMI = 0;
    std::int32_t APTLEGVOL = 0;
    double DIVISOR = 0;
    double TOPEMIN = 0;
    double TOPEMAX = 0;
    double VARFIJO = 0;
    rt::CString<21> CTABCOG;
    std::uint8_t TITULO = 0;
    std::uint8_t EXPERIENCIA = 0;
    std::uint8_t CAPACITACION = 0;
    double TOPECAPACITACION = 0;
    double PORCCAPACITACION = 0;
    double TOPEEXPERIENCIA = 0;
    double PORCEXPERIENCIA = 0;
};

struct Lq016 : policy::Frame {
    Lq016() : policy::Frame("LQ016") {}

    GrpTbc TBC_;
    double Fact = 0;
    double ValorVarTrab = 0;
    double BctTarifa = 0;
    double Valor_trabtitulo = 0, Valor_trabexperiencia = 0, Valor_trabCapacitacion = 0;
    double VlrCapacitacion = 0, Vlrexperiencia = 0;
    double wHrsPgd = 0;  // paid hours
    double whrsPro = 0;  // hours the value is divided by
    double nperso = 0;
    double apt = 0;
    double AptTrab = 0;  // the share of the hourly salary, a fraction
    double BaseTabla = 0, Minimo = 0, V1 = 0, TopemaxEmpr = 0, V2 = 0, alv = 0;

    void LIQUIDAR() {
        read_frame_settings();
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        Fact = O_FACTOR(EMP.JORNADA.str());
        policy::read_param(TBC_.NPAG, "Npag");
        if (up(TBC_.NPAG) == "S") {
            if (debugging()) debug(" Concepto no Liquidado  por Npag " + TBC_.NPAG.str());
            return;
        }
        if (!worker_value()) return;
        if (ValorVarTrab <= 0) return;
        wHrsPgd = 1;
        whrsPro = 1;
        policy::read_param(TBC_.FORMAPAGO, "FormaPago");
        const std::string form = up(TBC_.FORMAPAGO);
        if (form == "P") {
            VERPROP();
            GLO.W_VLR_LIQ += quotient(ValorVarTrab, whrsPro, "LQ016 VERPROP") * wHrsPgd;
        } else if (form == "FMI") {
            VERFMI();
        } else if (form == "E") {
            if (EMP.P_CARGO <= 0) return;
            policy::read_param(TBC_.N_VAR_TRAB, "N_Var_Trab");
            nperso = EMP.P_CARGO;
            // The dependant the worker variable names is not counted.
            if (TBC_.N_VAR_TRAB != 0 && rt::to_whole(LEERVRBTRB(TBC_.N_VAR_TRAB)) != 0) nperso -= 1;
            if (nperso <= 0) return;
            VERPROP();
            apt = ValorVarTrab * TNM.DIAS_P * nperso;
            GLO.W_VLR_LIQ += quotient(apt, whrsPro, "LQ016 VERPROP") * wHrsPgd;
        } else if (form == "S") {
            AptTrab = ValorVarTrab / 100;
            TOPES();
            VERPROP();
            apt = GLO.W_SALH_ACT * AptTrab * wHrsPgd;
            GLO.W_VLR_LIQ += apt;
        } else {
            GLO.W_VLR_LIQ += ValorVarTrab;
        }
        if (debugging())
            debug(" LQ016 Forma " + form + " Valor " + num(GLO.W_VLR_LIQ) + " whrsPro " +
                  num(whrsPro) + " wHrsPgd " + num(wHrsPgd) + " Fact " + num(Fact));
    }

    // The worker value by its source "TipVar"; false when a missing setting stops.
    bool worker_value() {
        policy::read_param(TBC_.TIPVAR, "TipVar");
        const std::string source = up(TBC_.TIPVAR);
        if (source == "V") {
            policy::read_param(TBC_.EMVVARIABLE, "EMVvariable");
            if (TBC_.EMVVARIABLE.blank()) return false;
            ValorVarTrab = rt::to_number(O_VAREMP(EMP.EMPLEADO.str(), TBC_.EMVVARIABLE.clip()));
        } else if (source == "F") {
            TBC_.VARFIJO = policy::number("VarFijo") / 100;
            ValorVarTrab = TBC_.VARFIJO;
        } else if (source == "B") {
            bank_tariff();
            ValorVarTrab = BctTarifa;
        } else if (source == "M") {
            allowances();
        } else {
            policy::read_param(TBC_.N_VAR_TRAB, "N_Var_Trab");
            if (TBC_.N_VAR_TRAB == 0) return false;
            ValorVarTrab = LEERVRBTRB(TBC_.N_VAR_TRAB);
        }
        if (debugging())
            debug(" LQ016 TipVar " + source + " Valor trabajador " + num(ValorVarTrab));
        return true;
    }

    // The tariff of the employee's second account ("M" brought from a month to the period,
    // "P" as it is) or of the account "CtaBcoG" at the employee's bank and branch.
    void bank_tariff() {
        policy::read_param(TBC_.CTABCOG, "CtaBcoG");
        const std::string account = up(TBC_.CTABCOG);
        rt::OpenedHere bct(BCT);
        BCT.clear();
        if (account == "M" || account == "P") {
            BCT.BANCO = EMP.BANCO_G.str();
            BCT.SUCURSAL = EMP.SUCURSAL_G.str();
            BCT.CTA_BCO = EMP.CTA_BCO_G.str();
        } else {
            BCT.BANCO = EMP.BANCO.str();
            BCT.SUCURSAL = EMP.SUCURSAL.str();
            BCT.CTA_BCO = TBC_.CTABCOG.clip();
        }
        if (!BCT.get(BCT.BCTLLAVE)) BCT.clear();
        BctTarifa = BCT.TARIFA;
        if (account == "M")
            BctTarifa = quotient(BCT.TARIFA * TNM.HRS_DIA * TNM.DIAS_P, TNM.HORS_POR_MES,
                                 "LQ016 tarifa mensual");
    }

    // The degree allowance plus shares of the training and experience allowances.
    void allowances() {
        policy::read_param(TBC_.TITULO, "titulo");
        policy::read_param(TBC_.EXPERIENCIA, "Experiencia");
        policy::read_param(TBC_.CAPACITACION, "Capacitacion");
        Valor_trabtitulo = LEERVRBTRB(TBC_.TITULO);
        Valor_trabexperiencia = LEERVRBTRB(TBC_.EXPERIENCIA);
        Valor_trabCapacitacion = LEERVRBTRB(TBC_.CAPACITACION);
        policy::read_param(TBC_.TOPECAPACITACION, "topeCapacitacion");
        if (TBC_.TOPECAPACITACION <= 0) TBC_.TOPECAPACITACION = 1;
        TBC_.PORCCAPACITACION = policy::number("PorcCapacitacion") / 100;
        VlrCapacitacion = Valor_trabCapacitacion * TBC_.PORCCAPACITACION / TBC_.TOPECAPACITACION;
        policy::read_param(TBC_.TOPEEXPERIENCIA, "topeexperiencia");
        if (TBC_.TOPEEXPERIENCIA <= 0) TBC_.TOPEEXPERIENCIA = 1;
        TBC_.PORCEXPERIENCIA = policy::number("Porcexperiencia") / 100;
        Vlrexperiencia = Valor_trabexperiencia * TBC_.PORCEXPERIENCIA / TBC_.TOPEEXPERIENCIA;
        ValorVarTrab = Valor_trabtitulo + VlrCapacitacion + Vlrexperiencia;
    }

    // The proportion's hours: whrsPro divides the value, wHrsPgd multiplies it.
    void VERPROP() {
        policy::read_param(TBC_.TIPOPROP, "TipoProp");
        const std::string base = up(TBC_.TIPOPROP);
        if (base == "P") {
            whrsPro = TNM.HRS_DIA * TNM.DIAS_P * Fact;
        } else if (base == "D") {
            policy::read_param(TBC_.DIVISOR, "Divisor");
            if (TBC_.DIVISOR > 0) whrsPro = TBC_.DIVISOR;
        } else if (base == "V") {
            wHrsPgd = TNM.HORS_POR_MES * Fact;
            return;
        } else if (base != "A") {
            whrsPro = TNM.HORS_POR_MES * Fact;
        }
        policy::read_param(TBC_.AGRUPPAGA, "AgrupPaga");
        if (TBC_.AGRUPPAGA.blank()) return;
        wHrsPgd = O_BASELQ(TBC_.AGRUPPAGA.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        if (base == "A") GLO.W_HRS_LIQ = wHrsPgd;
    }

    // The share of the hourly salary between "TopeMin" and "TopeMax" (fractions too).
    void TOPES() {
        policy::read_param(TBC_.TOPEMIN, "TopeMin");
        policy::read_param(TBC_.TOPEMAX, "TopeMax");
        if (TBC_.TOPEMIN > 0 && TBC_.TOPEMIN > AptTrab) AptTrab = TBC_.TOPEMIN;
        if (TBC_.TOPEMAX > 0 && TBC_.TOPEMAX < AptTrab) AptTrab = TBC_.TOPEMAX;
    }

    // The investment fund: the whole share of the salary is paid; the debug trace shows its
    // legal part (the employer's cap of the bracket for the monthly salary in minimum wages,
    // times "AptLegVol") and the voluntary rest.
    void VERFMI() {
        policy::read_param(TBC_.CLASETIMP, "ClaseTImp");
        if (TBC_.CLASETIMP.blank()) return;
        policy::read_param(TBC_.NVARMINIMO, "NVarMinimo");
        if (TBC_.NVARMINIMO == 0) return;
        Minimo = LEERVRBSYS(TBC_.NVARMINIMO);
        if (Minimo <= 0) return;
        BaseTabla = GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact / Minimo;
        if (BaseTabla <= 0) return;
        const std::uint8_t found = O_TABIMP(TBC_.CLASETIMP.str(), BaseTabla);
        if (found == 0) return;
        VERPROP();
        AptTrab = ValorVarTrab / 100;
        apt = GLO.W_SALH_ACT * AptTrab * wHrsPgd;
        V1 = apt * found / 100;
        TopemaxEmpr = TIM.VAR_IMP_02;
        policy::read_param(TBC_.NVARTOPFMI, "NVarTopFMI");
        if (TBC_.NVARTOPFMI != 0) TopemaxEmpr = LEERVRBSYS(TBC_.NVARTOPFMI);
        if (TopemaxEmpr <= 0) return;
        V2 = std::min(quotient(TopemaxEmpr * wHrsPgd, TNM.HORS_POR_MES, "LQ016 VERFMI"), V1);
        policy::read_param(TBC_.APTLEGVOL, "AptLegVol");
        if (TBC_.APTLEGVOL <= 0) TBC_.APTLEGVOL = 2;
        alv = V2 * TBC_.APTLEGVOL;
        GLO.W_VLR_LIQ += apt;
        if (debugging())
            debug(" LQ016 FMI Base tabla " + num(BaseTabla) + " TopemaxEmpr " + num(TopemaxEmpr) +
                  " apt " + num(apt) + " wHrsPgd " + num(wHrsPgd) + " V1 " + num(V1) + " V2 " +
                  num(V2) + " Legal " + num(alv) + " Voluntario " + num(apt - alv));
    }

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace

}  // namespace worker_value

void LQ016() {
    worker_value::Lq016 call;
    call.run();
}
