// The PILA posting's named parameters, read in one table at every opening, and the Law
// 2381 ceiling computed before every run.
#include <string>

#include "common/params.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/esso.h"
#include "data/tables/vsy.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace DEMLA {
using pila::up;
namespace {

// One row of the parameter table. LEE_PARAMETROS hands the fields to LEERVSV as key, warn (as 1 or
// 0), description, type and def, so adding a parameter takes a new row here and no other reading
// code.
struct Option {
    const char* key;
    const char* type;
    // Kept as text for numeric settings too; the number is taken later with rt::to_number, as with
    // "2.3" for Autol:topeLey2381.
    const char* def;
    const char* description;
    bool warn;
};

// In reading order.
const Option kOptions[] = {
    {"Tosk:WicContMUA", "Numerica", "", "Visualizar Tosk:wicConTMUA", false},
    {"Tosk:WicContMUAEMP", "Alfanumerica", "", "Visualizar Tosk:wicConTMUA POR EMPLEADO", false},
    // The standard configuration's vouchers of the return's posting; a database made before
    // them takes the same ones at its first reading.
    {"Cmpbte:Auto", "Alfanumerica", "AUT", "Comprobante de la autoliquidación", false},
    {"Cmpbte:AutoPrf", "Alfanumerica", "PAR",
     "Comprobante de los parafiscales de la autoliquidación", false},
    {"DgtoVer:Auto", "Alfanumerica", "N", "Digito de Verificacion", true},
    {"Demla:GenEmpss", "Alfanumerica", "N", "Contabilizacion NIt por empresa de Seguridad Social",
     false},
    {"Demla:CptUpc", "Alfanumerica", "%xxxx", "Cuenta para Upc %xxxx Reemplace xxxx por Cpt ",
     false},
    {"Mcn:DescripCta", "Alfanumerica", "PUC", "Tomar la Descripcion de Ctas de PUC/TGE", false},
    {"TOSK:ContAMADNOM", "Alfanumerica", "", "Distribuir Contabilización de la autoliquidación",
     false},
    {"Demla:CntMLQNit", "Alfanumerica", "", "Tomar Codigo del Servicio para SS", false},
    {"TOSK:MUAFUENTE", "Alfanumerica", "N", "Para Tomar la fuente DEl MUA", false},
    {"Demla:WicContAMAMotor", "Alfanumerica", "",
     "Motor de Base de datos Utilizado para autoliquidacion", false},
    {"Demla:WicContAMAStore", "Alfanumerica", "", "Store Procedure para actualizacion del MCN",
     false},
    {"Demla:WicContAMASCCH", "Alfanumerica", "", "Sufijo Para el CCH en Contabilizacion MUA",
     false},
    {"Demla:CbteCCUAMA", "Alfanumerica", "", "Comprobante De Autoliquidacion del CCU ? /S/Blanco",
     false},
    {"Tosk:MnjAlias", "Alfanumerica", "", "Manejo de Alias Demla:WicContMUA", false},
    {"Tosk:roundDNOM", "Alfanumerica", "S", "Redondeo de Dist de Nomina", false},
    {"Demla:AMAValPerLqe", "Alfanumerica", "", "Validar periodo de Liquidacion definitiva", false},
    {"Tosk:MLQDistrbDNOM", "Alfanumerica", "N", "Distribuir y grabar % DNOM", false},
    {"Tosk:Agrupa", "Alfanumerica", "", "Agrupacion Distribuir Contabilizacion MUA", false},
    {"Demla:GenPrvDatMLQ", "Alfanumerica", "N", "Generar datos del MLQ Proceso de Provisiones",
     false},
    {"liq:CtrolRet", "Alfanumerica", standard_parameter_value("liq:CtrolRet").c_str(),
     "Control de Retirados sin LQE", false},
    {"Tosk:Aplica_CREE", "Alfanumerica", "N", "Aplica CREE", false},
    {"Demla:WicContAMA_Cbte", "Alfanumerica", "S", "Maneja Filtro del CCU por comprobante", false},
    {"Demla:InhibeTrabja", "Alfanumerica", "N", "No generar Cuentas de Trabjador para Exonerados",
     false},
    {"Liq:DistriDNOM_CPR", "Alfanumerica", "N", "Crear distribuir Nomina", false},
    {"Demla:WicContMUA_Fte", "Alfanumerica", "", "Fuente Fija Para Contabilizar ", false},
    {"AUT:SinNomina", "Alfanumerica", "N", "Buscar pagos sin Nomina ", false},
    {"Tosk:ContDocto", "Alfanumerica", "N", "Contabilizar con documento de indentidad", false},
    {"Tosk:NativaMCH", "Numerica", "", "Nativa", false},
    {"Tosk:RevEnCero", "Alfanumerica", "N", "Revisa con pago en cero", false},
    {"Liq:DistriDNOMCPRMUA", "Alfanumerica", "N", "Crear distribuir Nomina", false},
    {"Lqe:AgrSalenAplz", "Alfanumerica", "",
     "Agrupacion de conceptos para pasar cuando esten aplazados", false},
    {"Ferto:DistriZDV", "Alfanumerica", "", "Codigo Dts para Distribucion Dunar - Sucursal", false},
    {"Tosk:CLAVESAP", "Alfanumerica", "", "clave SAP PARA TIPOS DE TERCERO 01,21,31,50,40", false},
    {"Tosk:ChgEstruEmp", "Alfanumerica", "",
     "Mover la estructura del emp, temporalmente , para Sustituir", false},
    {"TOSK:CPTMUADNOM", "Alfanumerica", "", "Concepto de distribucion Dnom , mlq", false},
    {"Demla:ChgDnomMUA", "Alfanumerica", "", "Cambiar CnsDnom en MUA por empleado", false},
    {"Autol:AplicaLey2381", "Alfanumerica", "N", "Aplica ley 2381", false},
    {"Autol:PeriodoLey2381", "Alfanumerica", "", "Periodo para la Ley 2381", false},
    {"Autol:topeLey2381", "Alfanumerica", "2.3", "Tabla de impuesto para la Ley 2381", false},
    // The employer's account of each service for an administrator's row without its own: the
    // standard configuration writes them, and a database made before it takes the same ones
    // at its first reading.
    {"Demla:CtaEmpSA", "Alfanumerica", "%1001",
     "Cuenta del aporte del empleador a salud sin cuenta en la sucursal de la administradora",
     false},
    {"Demla:CtaEmpPE", "Alfanumerica", "%0600",
     "Cuenta del aporte del empleador a pensión sin cuenta en la sucursal de la administradora",
     false},
    {"Demla:CtaEmpRP", "Alfanumerica", "%0610",
     "Cuenta del aporte del empleador a riesgos sin cuenta en la sucursal de la administradora",
     false},
};

}  // namespace

// Looks the key up with find, not with the index operator, so a const caller can use it and a miss
// adds no entry. A key that LEE_PARAMETROS skipped therefore reads as empty text, the same as a
// parameter stored blank.
std::string WicContMua::opt(const char* key) const {
    const auto it = opts.find(key);
    return it == opts.end() ? std::string() : it->second;
}

// Rebuilds opts from nothing, walking kOptions from top to bottom, then derives the members that
// the posting tests row by row. Table order matters: the two conditional keys look at values
// already stored in opts, so Liq:DistriDNOM_CPR and liq:CtrolRet must stay above the keys that
// depend on them.
void WicContMua::LEE_PARAMETROS() {
    opts.clear();
    for (const Option& o : kOptions) {
        const std::string k = o.key;
        // Two keys are read only on the road of the one before them.
        if (k == "Liq:DistriDNOMCPRMUA" && rt::clip(opts["Liq:DistriDNOM_CPR"]) != "N") continue;
        // Unless liq:CtrolRet is "X" in either case, the grouping stays unread, Indpasaplz becomes
        // 0 below, and SUMALQD takes settlement lines without checking their concept against it.
        if (k == "Lqe:AgrSalenAplz" && up(opts["liq:CtrolRet"]) != "X") continue;
        opts[k] = rt::clip(LEERVSV(o.key, o.warn ? 1 : 0, o.description, o.type, o.def));
        // The result of this second call is dropped, so opts keeps what the first reading, with
        // default "S", returned, and FILTACBT_CCU is set from that one.
        if (k == "Demla:InhibeTrabja") {
            // Read again with another default: the stored value stands.
            LEERVSV("Demla:WicContAMA_Cbte", 0, "Maneja Filtro del CCU por comprobante",
                    "Alfanumerica", "N");
        }
    }
    // The "M" can only come from a row read while Liq:DistriDNOM_CPR was "N", so it replaces just
    // that value: "N" with "M" ends as "M", while any other setting skipped the second key and
    // stands.
    if (rt::clip(opts["Liq:DistriDNOMCPRMUA"]) == "M") opts["Liq:DistriDNOM_CPR"] = "M";
    Indpasaplz = rt::clip(opts["Lqe:AgrSalenAplz"]).empty() ? 0 : 1;
    Debug = rt::to_number(opts["Tosk:WicContMUA"]) != 0 ? 1 : 0;
    DebugEmp = opts["Tosk:WicContMUAEMP"];
    // Positions count from 1, so this keeps at most the first 12 characters of the voucher code.
    COMPROBANTE = rt::sub(opts["Cmpbte:Auto"], 1, 12);
    COMPROBANTEPRF = rt::sub(opts["Cmpbte:AutoPrf"], 1, 12);
    // Every opening starts as a run for all administrators. A run for a single one has to set this
    // after the parameters are read, or Por_ppr will not filter by administrator.
    by_administrator = false;
    // With 1, BUSCA_CCU_QPAR also asks for rules whose voucher is COMPROBANTEPRF; any value other
    // than "S" leaves the rules of all vouchers in.
    FILTACBT_CCU = up(opts["Demla:WicContAMA_Cbte"]) == "S" ? 1 : 0;
    // Holds only the factor at this point, such as 2.3. CARGAR_ESE turns it into an amount when
    // the law applies to the month.
    tope2381 = rt::to_number(opts["Autol:topeLey2381"]);
    periodo2381 = opts["Autol:PeriodoLey2381"];
    dbg(" Liq:DistriDNOM_CPR " + opt("Liq:DistriDNOM_CPR") + " TOSK:ContAMADNOM " +
        opt("TOSK:ContAMADNOM") + " Tosk:RevEnCero " + opt("Tosk:RevEnCero") +
        " Liq:DistriDNOMCPRMUA " + opt("Liq:DistriDNOMCPRMUA"));
}

// Returns the wage and also leaves it in VSY.SAL_MIN_LEGA, where CARGAR_ESE picks it up after the
// call.
double WicContMua::minimum_wage() {
    VSY.SAL_MIN_LEGA = rt::to_number(LEERESSO_P(TOSK::MOD.ANO_A.clip(), "SALARIOS", 1));
    // Written as a negation so that zero, negative and not-a-number values all count as no wage;
    // both records are then blanked and 0 is returned.
    if (!(VSY.SAL_MIN_LEGA > 0)) {
        VSY.clear();
        ESSO.clear();
        VSY.SAL_MIN_LEGA = 0;
        return 0;
    }
    return VSY.SAL_MIN_LEGA;
}

// Must follow LEE_PARAMETROS, since it works from opts. It starts again from the stored options on
// each run, so a period defaulted for an earlier run is not carried over.
void WicContMua::CARGAR_ESE() {
    QESE.clear();
    periodo2381 = opt("Autol:PeriodoLey2381");
    const bool applies = up(opt("Autol:AplicaLey2381")) == "S";
    // The default period is filled in only when the law is switched on; otherwise a blank period
    // stays blank.
    if (rt::clip(periodo2381).empty() && applies) periodo2381 = "202507";
    dbg(" CARGAR_ESE Autol:AplicaLey2381 " + opt("Autol:AplicaLey2381") + " Periodo " +
        periodo2381 + " Tope " + rt::num_text(tope2381));
    // Year and month are compared as text, which follows the calendar only with a four-digit year
    // and a two-digit month: "202506" is below "202507" and returns, "202601" goes on.
    if (!applies || rt::clip(periodo2381).empty() ||
        TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() < rt::clip(periodo2381))
        return;
    // Taken from the option and not from tope2381, which an earlier run may already have
    // multiplied by the wage.
    double factor = rt::to_number(opt("Autol:topeLey2381"));
    if (factor <= 0) factor = 2.3;
    // This call also loads the wage used below. The notice is not followed by a return, so a year
    // without a wage gives a ceiling of 0.
    if (minimum_wage() <= 0)
        notice("El año no tiene salario mínimo en los valores legales: ábralo con open-year",
               "Atención");
    // With a factor of 2.3 and a wage of 1,000,000 the ceiling is 2,300,000.
    tope2381 = factor * VSY.SAL_MIN_LEGA;
    dbg(" CARGAR_ESE factor " + rt::num_text(factor) + " SAL_MIN_LEGA " +
        rt::num_text(VSY.SAL_MIN_LEGA) + " Tope " + rt::num_text(tope2381));
}

}  // namespace DEMLA
