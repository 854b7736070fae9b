// The named parameters of the per-record computation: every key with its type, default,
// description and width, read once per call, and the values forced after reading.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/params.h"
#include "data/globals.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

namespace {

// These two words are passed to LEERVSV as the type of a key. The type does not decide how the
// value is used here: SalMinSI, NroVarEMP, Fact_SLN and TOPE_CREE are declared as text and still
// converted by number().
constexpr std::string_view kText = "Alfanumerica";
constexpr std::string_view kNumber = "Numerica";

// The value as text of at most `chars` characters (a longer stored value is cut).
std::string text(std::string_view key, std::string_view description, std::string_view def,
                 std::size_t chars) {
    return std::string(rt::first_chars(LEERVSV(key, 0, description, kText, def), chars));
}
// The type is an argument because some amounts are declared as text. Whatever the type, LEERVSV
// hands back text and the conversion happens here, for the default as well as for a stored value.
double number(std::string_view key, std::string_view description, std::string_view type,
              std::string_view def) {
    return rt::to_number(LEERVSV(key, 0, description, type, def));
}
std::uint8_t flag(std::string_view key, std::string_view description) {
    return static_cast<std::uint8_t>(rt::to_whole(number(key, description, kNumber, "0")));
}
// The share of an unpaid leave's salary a service contributes on, in per cent: the year's
// value of a yearly row; a year without one, or a value outside 0 to 100, the default.
double leave_share(std::string_view key, std::string_view description, double def) {
    const std::string value = rt::clip(LEERVSV(key, 0, description, kNumber, ""));
    // Blank is tested before the conversion, so that a stored 0 stays a real share of 0. With a
    // default of 68, a blank value gives 68, "0" gives 0, "50" gives 50 and "150" gives 68.
    if (value.empty()) return def;
    const double share = rt::to_number(value);
    return share >= 0 && share <= 100 ? share : def;
}
// A stored amount in ten-thousandths, as the fraction it stands for.
double ten_thousandths(double v) {
    // The final rounding takes off the noise of the binary division, so that later comparisons and
    // subtractions work with a plain fraction: 5000 becomes 0.5 and 4000 becomes 0.4.
    return rt::round_to(v / 10000.0, 1e-12);
}

}  // namespace

// Fills the fields in one pass; RoundEXTRAnJ, BasicoFeb and IbcFijo5 are left to read_last() and
// keep their earlier content until it runs. A field's unit depends on how it is read:
// ten_thousandths() gives a fraction, unpaid_leave_share() a percentage, and a bare number() the
// amount as stored.
void Parameters::read() {
    AutolDebug = flag("AutolDebug", "Visualizar Auto5");
    // When this is not blank it overrules AutolDebug: process_record sets that flag again for each
    // record, to 1 for the employee named here and to 0 for the others, comparing codes trimmed
    // and in upper case.
    AutolDebugEMP = text("AutolDebugEMP", "Visualizar Auto5 por Empleado", "", 20);
    DebugCREE = flag("Autol:DebugCREE", "DEBUG CREE");
    AutolDebugRed = flag("AutolDebugRed", "Visualizar Auto5 Redondeo");
    BDDestino = text("Autol:BDDestino", "Utiliza Base Datos de Destino", "", 254);
    Operador = text("Tosk4:Operador", "Tipo de operador", "1", 4);
    ANO_REDONDEO = text("Tosk:ANO_REDONDEO", "Año del redondeo para operador sin LQE", "", 4);
    // Stored in ten-thousandths and used as an amount: Auto5::nudged subtracts it before rounding,
    // whatever the step. A stored 5000 therefore takes 0.5 off the value.
    Redondeo = ten_thousandths(number("Autol:Redondeo", "DE 0.5, 5, 50, 500 POR DEBAJO", kNumber,
                                      standard_parameter_value("Autol:Redondeo")));
    // "S" sends bases and contributions through O_REDONDEO and replaces the administrator's own
    // rounding rules with "E" in IBC_ and REDONDEOCOLOMBIA. Any other value, a lower-case "s"
    // included, leaves the administrator's rules in force.
    NuevRedon = text("Autol:NuevRedon", "Redondeo Decreo 1990", "N", 4);
    // "S" and "T", in either case, switch on the minimum control of CTROL_ROUND. With any other
    // value SAL_MIN stays 0, and the base is not raised to a minimum.
    CtrolRoundMin = text("Autol:CtrolRoundMin", "Control de Redondeo Minimo", "S", 5);
    EPSPJ = text("Autol:EPSPJ", "Codigo de las EPS de Jubilados o Pen", "", 20);
    AFPPJ = text("Autol:AFPPJ", "Codigo de las AFP de Jubilados o Pen", "", 20);
    DelPorSER = text("Autol:DelPorSER", "Borrar por servicios para beneficiaro", "", 4);
    CtlNVSAntg = text("Autol:CtlNVSAntg", "Controlar Novedades con Fecha de Antiguedad", "S", 4);
    CtlFIngreso = text("Wuns:CtlFIngreso", "Controla fecha de Ingreso pa Salario tipo 2", "N", 4);
    Agrup_NS = text("Autol:Agrup_NS", "Agrupación para No salariales", "", 4);

    SalBase = text("Autol:SalBase", "Tipo de salario base", "", 1);
    // The test is made on the trimmed value, so a stored blank also ends as "C" and later code
    // never finds this field empty after read().
    if (rt::clip(SalBase).empty()) SalBase = "C";
    SalBaseTope = text("Autol:SalBaseTope", "Salario base sea o no al tope", "", 1);
    IbcDesTop = text("Autol:IbcDesTop", "Calcula el IBC Después de revisar el Tope Maximo", "N", 1);
    ATAFSP = text("Autol:ATAFSP", "Afectar IBC de Pensio y Salud con Inc de Riesgos", "S", 1);
    TopemxC = text("Autol:TopemxC", "Para NO Proporcionar Tope MAX Por Dias Cotizados", "C", 1);
    DiaCotRet =
        text("Autol:DiaCotRet", "Dias Cotizados afecta por retiro o Tipo de Salario", "N", 1);
    MnjTopMinSI = text("Autol:MnjTopMinSI", "Maneja tope minimo sal. integral ", "N", 5);
    SalMinSI = number("Autol:SalMinSI", "Salario minimo Sal. Integral ", kText, "");
    FactPresD25M = text("Autol:FactPresD25M", "Aplica Factor prestacional 25 SMLV", "N", 4);
    UpdateSal2 = text("Wuns:UpdateSal2", "Actualizar Salario Tipo 2", "", 4);
    CAMB_SALBAS = text("AUTOL:CAMB_SALBAS", "Cambia el salario basico", "N", 4);
    RespSalario = text("Autol:RespSalario", "Respeta Salario Reportado", "N", 5);
    TopeSal = number("Autol:TopeSal", "Muestra mensaje con tope salarial", kNumber, "0");
    VST_Var = text("Autol:VST_Var", "Vst Para salario Variable", "S", 4);
    VALIDAHSL = text("Autol:VALIDAHSL", "Vst Para salario Variable", "N", 5);
    FactPresNS = text("Autol:FactPresNS", "Vst Para salario Variable", "S", 5);
    ActSalVar = text("AUTOL:ActSalVar", "Cambia Salario en Variable", "S", 4);
    Concepto = text("Autol:Concepto", "Concepto Autoliquidacion", "", 4);
    AgrupDias51 = text("Autol:AgrupDias51", "Agrupacion Dias Cot 51", "", 4);
    ValidaTopEMP = text("Autol:ValidaTopEMP", "Valida Tope Maximo Empleado", "N", 5);
    NroVarEMP = static_cast<std::int32_t>(
        rt::to_whole(number("Autol:NroVarEMP", "Nro Variable Validat Tope Maximo", kText, "0")));
    Res454 = text("Autol:Res454", "Cambio Resolucion 454 2020", "N", 4);
    SiempreFijo = text("Autol:SiempreFijo", "Siempre Fijo", "N", 4);
    SalAprendiz = text("Autol:SalAprendiz", "Salario Aprendiz N Normal, M Minimo", "N", 4);
    // With "N", minimum_salary marks every pensioner as PENSIONADO_COMP, which takes the record
    // out of the raises to the minimum. With "S" only pensioners whose contributor type is marked
    // as shared are treated so.
    PenAjuMin = text("Autol:PenAjuMin", "Ajusta al minimo Pensionado", "S", 4);
    MinPenComp = text("Autol:MinPenComp", "No Ajusta Minimo Pension Compartida", "N", 5);
    VarEmpAdic = text("Autol:VarEmpAdic", "Variable Empleado Ibc Adicional", "", 12);
    MnjFeb = text("Autol:MnjFeb", "Maneja febrero", "S", 4);

    PagPen = text("Autol:PagPen", "Paga licencias no remuneradas en Pension", "S", 1);
    SinAusen = text("Autol:SinAusen", "Sin Ausencias ", "N", 5);
    RevNvnRP = text("Autol:RevNvnRP", "Revisa novedades en RP", "N", 5);
    CtlNVSIgRtF =
        text("Autol:CtlNVSIgRtF", "Controlar NVS de Ingresos Y Retiro por Fecha ", "S", 4);
    CTRLINGYRET = text("AUTOL:CTRLINGYRET", "Control ingreso y retiro", "N", 5);
    MnjIncAtras = text("Autol:MnjIncAtras", "Maneja Incap Atrasadas", "N", 5);
    NovedadNS = text("Autol:NovedadNS", "NPorcentaje No Salarial", "17", 3);
    NovedadVT = text("Autol:NovedadVT", "Novedad voluntaria Trabajador", "18", 3);
    NovedadVE = text("Autol:NovedadVE", "Novedad voluntaria Empresa", "19", 3);
    Fact_SLN = static_cast<std::int32_t>(
        rt::to_whole(number("Autol:Fact_SLN", "Factor Licencia no remunerada", kText, "32")));
    // A fraction after the conversion: the default 4000 gives 0.4. The two leave shares read next
    // are percentages from 0 to 100, so the units must not be mixed.
    PorcNS = ten_thousandths(number("Autol:PorcNS", "Porcentaje No Salarial", kNumber, "4000"));
    SLNSalud = unpaid_leave_share("S");
    SLNPension = unpaid_leave_share("P");
    TipProcNS = text("Autol:TipProcNS", "Tipo de proceso no salarial", "N", 5);
    FACTPRES_BN = text("AUTOL:FACTPRES_BN", "Base no salarial aplica factor prestacional", "N", 5);
    AporVolACU = text("Autol:AporVolACU", "Aportes Voluntarios solo por Acumulados", "S", 5);
    Asociacion = text("Belsa:Asociacion", "Asociacion suma salario", "", 20);
    DatoAsoc = text("Belsa:DatoAsoc", "Dato Asociacion Suma Salario", "", 20);
    CptAsoc = text("Belsa:CptAsoc", "Concepto Asociacion Suma Salario", "", 20);
    REVISAASE = text("AUTOL:REVISAASE", "Revisar bonos en autoliquidacion", "N", 5);
    TablaSalPen = text("Autol:TablaSalPen", "Tabla Salud Pensionados", "", 12);
    TablaFndPen = text("Autol:TablaFndPen", "Tabla de fondo para Pensionados ", "", 12);
    FndSumSubcta = text("Autol:FndSumSubcta", "Fondo se la suma de las subcuentas ", "N", 5);
    // Kept per thousand, unlike PorcNS, because DIAS_COT_65_66 copies it straight into tarifa,
    // which the contribution formula divides by 1000. The default 150 is therefore 15 per cent of
    // the base.
    TarCot_65_66 =
        number("Autol:TarCot_65_66", "Tarifa Cotización Piso protección Social", kNumber, "150");
    AGRUP_CREE = text("Tosk:AGRUP_CREE", "Agrupacion verificar CREE", "", 20);
    AGRUP_CREEInt = text("Tosk:AGRUP_CREEInt", "Agrupacion verificar CREE para Integral", "", 20);
    AgrupTiempo = text("Autol:AgrupTiempo", "Agrupacion del tiempo pagado", "", 20);
    TOPE_CREE = number("Tosk:TOPE_CREE", "Tope Salarios CREE", kText, "10");
    CREE_BASE = text("Tosk:CREE_BASE", "TIPO BASE CREE", "IBC", 20);
    CreeXEMP = text("Autol:CreeXEMP", "Base CREE lo hace por Empleado", "N", 4);
    MesContable = text("Tosk4:MesContable", "Buscar Parafiscales por Mes Contable", "N", 4);
    AplicaLey2381 = text("Autol:AplicaLey2381", "Aplica ley 2381", "N", 5);
    TablaLey2381 = text("Autol:TablaLey2381", "Tabla de impuesto para la Ley 2381", "", 5);
    PeriodoLey2381 = text("Autol:PeriodoLey2381", "Periodo para la Ley 2381", "", 6);
    // Whatever is stored: unpaid leave is paid in pension, absences are counted.
    PagPen = "S";
    SinAusen = "N";
}

// Fills three fields that read() does not touch, so they mean nothing before this call. Operador
// is read in both functions with the same key, default and width; a change to one reading must be
// made in the other, or the later call wins with a different value.
void Parameters::read_last() {
    RoundEXTRAnJ = text("AMA:RoundEXTRAnJ", "Redoendeo para nominas extranjeras ej Norlak", "N", 4);
    BasicoFeb = text("Autol:BasicoFeb", "Tipo de salario basico para febrero", "N", 5);
    IbcFijo5 = text("Autol:IbcFijo5", "Calculo Ibc Salfifo 5  ", "N", 4);
    Operador = text("Tosk4:Operador", "Tipo de operador", "1", 4);
}

// Returns a percentage, not a fraction. The kind is trimmed and put in upper case first, so "s "
// is health. Kinds other than health and pension get 0 without any parameter being read.
double Parameters::unpaid_leave_share(std::string_view service_kind) {
    const std::string kind = rt::upper(rt::clip(service_kind));
    if (kind == "S")
        return leave_share("Autol:SLNSalud", "Porcentaje licencia no remunerada en salud", 68);
    // The pension of the leave's days is open in law: a year without a value owes none.
    if (kind == "P")
        return leave_share("Autol:SLNPension", "Porcentaje licencia no remunerada en pension", 0);
    return 0;
}

// The contributor type is joined to the key, trimmed so that column padding does not end up in it:
// type "51" reads "Autol:TablaFndPen51". A blank type reads the very key that fills TablaFndPen.
// There is no fall back here to that general table when a type has no table of its own; the result
// is simply what was read for the type's key.
std::string Parameters::fund_table_of(std::string_view contributor_type) {
    return text("Autol:TablaFndPen" + rt::clip(contributor_type),
                "Tabla de fondo para Pensionados por cotizantes ", "", 12);
}

}  // namespace QIRNA::auto5
