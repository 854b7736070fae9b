// The named parameters of the generation, read once at start-up, and the window's list
// of the parameters of the process.
#include <string>

#include "common/params.h"
#include "data/globals.h"
#include "data/weplo.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/parameter_list.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// The parameters in the order they are read (the three system parameters go between
// "Tosk4:RevMin" and "Sys:FormatFecha").
const ParameterRead kParameters[] = {
    {"Tosk4:GenMUADebug", "DEbug de la Generacion MUA", "Numerica", "0",
     [](Wingenmua17& w, const std::string& v) {
         // The level is held in eight bits, so values from 0 to 255 are kept as read.
         // LEER_VARIABLES copies it to DEBUG once the whole table has been read.
         w.P.GenMUADebug = static_cast<std::uint8_t>(rt::to_long(v));
     }},
    {"Tosk4:GenMUADebugE", "DEbug de la Generacion MUA", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_GenMUADebugE = v; }},
    {"liq:MnjAlias", "Manejo de Alias", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.liq_MnjAlias = v; }},
    {"Tosk4:Comprobante", "Maneja Comprobante para Filtro", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_Comprobante = v; }},
    {"Tosk4:SinParafiscale", "Procesa sin parafiscales", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_SinParafiscale = v; }},
    {"Tosk4:TipCotDP1", "Tipo de cotizante DP1", "Alfanumerica", "DP1",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_TipCotDP1 = v; }},
    {"Tosk4:Operador", "Tipo de operador", "Alfanumerica", "1",
     [](Wingenmua17& w, const std::string& v) {
         // The operator is kept in two places, and both must be set here to start out equal. A
         // change made later to one of them doesn't reach the other.
         w.P.Tosk4_Operador = v;
         w.OPERADOR = v;
     }},
    {"AUTOL:SINALIAS", "Sin alias", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.AUTOL_SINALIAS = v; }},
    {"Tosk4:LLevaMesada", "Para Pensionados Lleva el Ama:salario a Mua:salario", "Alfanumerica",
     "S", [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_LLevaMesada = v; }},
    {"TOSK4:TRAE_CIU_CCF", "Traer Ciudad de Trabajo de la Caja ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_TRAE_CIU_CCF = v; }},
    {"TOSK4:PropDliIR", "Prorratear la doble linea por Ingresos y retiros,Alfanumerica", "N",
     nullptr, [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_PropDliIR = v; }},
    {"Tosk:PrfAgrupACU", "Agrupación Acumulados", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PrfAgrupACU = v; }},
    {"Tosk:PRFSerAMAP", "Servicio Autoliquidacion Parafiscales", "Alfanumerica", "RP",
     [](Wingenmua17& w, const std::string& v) {
         // The entry's default alone doesn't cover a parameter that exists but holds blanks, so a
         // blank value is turned into "RP" here. Base_AMA_QPAR recognises only "RP" and "SF": with
         // a blank service it would pick no base, and BASEAMA and DIAS_AMA would stay at the 0
         // that CARGAR_QPAR gave them. A value that isn't blank is stored as read, without
         // clipping.
         w.P.Tosk_PRFSerAMAP = rt::clip(v).empty() ? std::string("RP") : v;
     }},
    {"Autol:Redondeo", "DE 0.5, 5, 50, 500 POR DEBAJO", "Numerica",
     standard_parameter_value("Autol:Redondeo").c_str(),
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_Redondeo = rt::to_number(v) / 10000; }},
    {"Tosk4:ValorFijoIBC", "Valor Fijo CCF en la base para ingresos", "Numerica", "0",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_ValorFijoIBC = rt::to_number(v); }},
    {"TOSK:VAC31", "Suma dia 31 parafiscales", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK_VAC31 = v; }},
    {"Tosk:Sin31", "Sin dia 31", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_Sin31 = v; }},
    {"Tosk:BaseVac", "Base Vacaciones horas", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_BaseVac = v; }},
    {"Tosk:AgrupVac", "Agrupacion Base Vacaciones horas", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_AgrupVac = v; }},
    {"Tosk:PrfAgrupLQE", "Agrupación liquidaciones defintivas", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PrfAgrupLQE = v; }},
    {"Tosk:PrfLQERetiro", "Verificar lqe por fecha de retiro", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PrfLQERetiro = v; }},
    {"Autol:SalBase", "Tipo de salario base", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_SalBase = v; }},
    {"Tosk:VerAMA", "Verifica dias AMA", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_VerAMA = v; }},
    {"Tosk:AjustMin", "Ajustar al minimo  N-NORMAL, C-COOPERATIVA, S-SIN RED", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_AjustMin = v; }},
    {"Tosk:PrfConcepto", "Concepto configuracion parafiscales", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PrfConcepto = v; }},
    {"Tosk:PRFMCNRound", "Redondear Valor de Parafiscales MCN", "Alfanumerica",
     standard_parameter_value("Tosk:PRFMCNRound").c_str(),
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PRFMCNRound = v; }},
    {"Tosk:PRFMCNRoundB", "Redondear Base  de Parafiscales MCN", "Alfanumerica",
     standard_parameter_value("Tosk:PRFMCNRoundB").c_str(),
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PRFMCNRoundB = v; }},
    {"Tosk:TOPE_CREE", "Tope Salarios CREE", "Alfanumerica", "10",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_TOPE_CREE = rt::to_number(v); }},
    {"Tosk4:ParafAjustMin", "Parafiscales con ajuste minimo", "Alfanumerica", "S",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_ParafAjustMin = v; }},
    {"Tosk4:SucursalAMA", "Buscar acumulados por Sucursal del AMA ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_SucursalAMA = v; }},
    {"Tosk4:CERA_PORC_CCF", "cerar el porcentaje de Caja para Pensionados ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_CERA_PORC_CCF = v; }},
    {"Tosk:CREE_BASE", "TIPO BASE CREE", "Alfanumerica", "IBC",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_CREE_BASE = v; }},
    {"Tosk4:PRFSIN_INC", "Parafiscales SIN incapacidades", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_PRFSIN_INC = v; }},
    {"Tosk:Aplica_CREE", "Aplica CREE", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_Aplica_CREE = v; }},
    {"Tosk4:ParafBaseLab", "Parafiscales con Base Laboral del Mlq", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_ParafBaseLab = v; }},
    {"Demla:TomarAje", "Toma Ajustes Para Provisiones/Parafiscales S/N/M", "Alfanumerica", "S",
     [](Wingenmua17& w, const std::string& v) { w.P.Demla_TomarAje = v; }},
    {"Demla:PrvAJEAJE", "Generar Ajustes del Periodo AJuste", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Demla_PrvAJEAJE = v; }},
    {"Tosk:PRFIngBasico", "Paga los ingresos al Basico Parafiscales ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PRFIngBasico = v; }},
    {"Tosk4:PRFApliFact", "Aplica factor Prestacional a los Parafiscales", "Alfanumerica", "S",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_PRFApliFact = v; }},
    {"Tosk4:Tipo_salbas", "Cambias el ama:sal_sabas por ama:salario", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_Tipo_salbas = v; }},
    {"TOSK4:ZERA_ARLCCF", "cerar arl y ccf cuando toso el tiepo este en sln", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_ZERA_ARLCCF = v; }},
    {"TOSK4:SumaAcuCaja", "Sumar los Acumulados al valor del Caja", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_SumaAcuCaja = v; }},
    {"Tosk4:NovApliPar", "Novedades aplicar parafiscales", "Alfanumerica", "VL",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_NovApliPar = v; }},
    {"Autol:NuevRedon", "Redondeo Decreo 1990", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_NuevRedon = v; }},
    {"Tosk4:ComplPar", "Completar Parafiscales", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_ComplPar = v; }},
    {"Tosk4:BDDestino", "Utiliza Base Datos de Destino", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_BDDestino = v; }},
    {"Tosk4:MnjFeb", "Maneja Febrero Vacaciones Parafiscales", "Alfanumerica", "S",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_MnjFeb = v; }},
    {"Tosk4:TipCalcFondo", "Tipo Calculo Fondo", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_TipCalcFondo = v; }},
    {"TOSK4:RespSalNVS", "Respeta Salario NVS", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_RespSalNVS = v; }},
    {"TOSK4:AgrupINE", "Agrupacion Incapacidades valorizar parafiscales", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_AgrupINE = v; }},
    {"TOSK4:AgrupLMA", "Agrupacion Lic Maternidad valorizar parafiscales", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_AgrupLMA = v; }},
    {"TOSK4:AgrupLIC", "Agrupacion Lic Remunerada valorizar parafiscales", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_AgrupLIC = v; }},
    {"TOSK4:AgrupARL", "Agrupacion Incapacidad ARL valorizar parafiscales", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_AgrupARL = v; }},
    {"TOSK4:IngBasico", "Paga los ingresos al Basico Parafiscales ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_IngBasico = v; }},
    {"TOSK4:SAL_MAXIMO", "Paga los ingresos al Basico Parafiscales ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_SAL_MAXIMO = v; }},
    {"TOSK4:BuscNovMLQ", "Buscar Valor de novedades en Acu si es N y Mlq si es S", "Alfanumerica",
     "N", [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_BuscNovMLQ = v; }},
    {"TOSK4:SALARIOINT", "Salario de Integrales en linea novedades", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_SALARIOINT = v; }},
    {"TOSK4:SumVacIbc", "Suma Vacaciones al Ibc Caja", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_SumVacIbc = v; }},
    {"Tosk4:AjusMinNvs", "Ajuste Min Nvs", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_AjusMinNvs = v; }},
    {"Ama:ValidaExt", "Valida Colombiano en el Exterior", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Ama_ValidaExt = v; }},
    {"Tosk4:RevMin", "Revisar Minimo", "Alfanumerica", "S",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_RevMin = v; }},
    {"Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12",
     [](Wingenmua17& w, const std::string& v) { w.P.Sys_FormatFecha = v; }, true},
    {"Autol:Res454", "Cambio Resolucion 454 2020", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_Res454 = v; }},
    {"Tosk4:FebJul", "Maneja Febrero Vacaciones Parafiscales", "Alfanumerica", "S",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_FebJul = v; }},
    {"Tosk4:MnjOtroPar", "Maneja otro parafiscal", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_MnjOtroPar = v; }},
    {"Tosk4:MnjMinInt", "Maneja Minimo Integral", "Alfanumerica", "S",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_MnjMinInt = v; }},
    {"Tosk:PRFRetBasico", "Paga a los retirads del mes al Basico Parafiscales ", "Alfanumerica",
     "N", [](Wingenmua17& w, const std::string& v) { w.P.Tosk_PRFRetBasico = v; }},
    {"Tosk4:ValidarDias", "Validar Dias si no hay horas MLQ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_ValidarDias = v; }},
    {"Tosk4:MesContable", "Buscar Parafiscales por Mes Contable", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_MesContable = v; }},
    {"TNMHrs_DiaAnt", "Horas Dia Jornada Anterior", "Alfanumerica", "7.83333333",
     [](Wingenmua17& w, const std::string& v) { w.P.TNMHrs_DiaAnt = rt::to_number(v); }},
    {"Tosk4:RevisaTopeMaxNoSln", "Validar salario nvs tope maximo novedades no sln", "Alfanumerica",
     "N", [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_RevisaTopeMaxNoSln = v; }},
    {"Tosk4:ValidaTopEMP", "Validar y restar tope externo variable trabajador", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_ValidaTopEMP = v; }},
    {"Tosk4:NroVarEMP", "Tope externo variable trabajador", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_NroVarEMP = v; }},
    {"Tosk:AgrupHrs", "Agrupación horas", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_AgrupHrs = v; }},
    {"Autol:CtlNVSIgRtF", "Controlar NVS de Ingresos Y Retiro por Fecha ", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_CtlNVSIgRtF = v; }},
    {"Tosk4:RoundHrsMLQ", "Redondear Horas del MLQ ", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_RoundHrsMLQ = v; }},
    {"TOSK4:PoneTarifaCT", "Pomer Siempre la tarifa del Cetro de Trabajo", "N", nullptr,
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_PoneTarifaCT = v; }},
    {"Tosk:AgrupLab", "Agrupación horas laboradas", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk_AgrupLab = v; }},
    {"Autol:RevAntVac", "Revisa anticipo Vacaciones", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_RevAntVac = v; }},
    {"Autol:Agrup_Cpt_ORD", "Agrupación Ordinario", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_Agrup_Cpt_ORD = v; }},
    {"Tosk4:RevTNMH", "Revisa TNM", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_RevTNMH = v; }},
    {"Tosk4:fecRevTNMH", "Fecha Revisa TNM", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_fecRevTNMH = v; }},
    {"Tosk4:RounHrs", "Redondear Horas Vac TNM", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Tosk4_RounHrs = v; }},
    {"TOSK4:F_Corte", "Fecha Corte", "Alfanumerica", "0",
     [](Wingenmua17& w,
        const std::string& v) { w.P.TOSK4_F_Corte = static_cast<std::int32_t>(rt::to_long(v)); }},
    {"TOSK4:PagArlCot20", "Paga ARL cotizante 20", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.TOSK4_PagArlCot20 = v; }},
    {"Autol:AplicaLey2381", "Aplica ley 2381", "Alfanumerica", "N",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_AplicaLey2381 = v; }},
    {"Autol:TablaLey2381", "Tabla de impuesto para la Ley 2381", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_TablaLey2381 = v; }},
    {"Autol:PeriodoLey2381", "Periodo para la Ley 2381", "Alfanumerica", "",
     [](Wingenmua17& w, const std::string& v) { w.P.Autol_PeriodoLey2381 = v; }},
};

}  // namespace

// Reads the table from top to bottom and lets each entry's store function convert its value and
// put it in place. Once the loop is done it copies the settings that a concept may override later,
// so that the pass can return to them. It must therefore run before PARAFISCALES, and the copies
// must stay behind the loop, or they would hold the values from before the reading.
void Wingenmua17::LEER_VARIABLES() {
    // The owner the start-up set on EMP and MLQ (MUA keeps none), shown only as set or not.
    const char* set = owner.blank() ? "" : "(definido)";
    OWNERMUA = "";
    // These fields hold a word for the trace, not the owner. Code that needs the real owner has to
    // take it from the member owner.
    OWNEREMP = set;
    OWNERMLQ = set;
    // The position in the table is the reading order, so a new parameter belongs at the place
    // where it should be read. If two entries stored into the same field, the later one would win.
    // An entry needs nothing else to be read and stored, but if a concept may override it, its
    // copy has to be added below the loop as well.
    for (const ParameterRead& p : kParameters) {
        // The key appears once in the table, so the three reads below happen once per call.
        // Renaming or removing that entry would silently drop them, because no other step sets
        // these three fields here. The test sits ahead of the date format branch on purpose: that
        // branch can leave the turn early with continue, and the three parameters are needed in
        // either case.
        if (std::string(p.key) == "Sys:FormatFecha") {
            // These three go through LEERSSV instead of LEERVSV and are clipped before they are
            // stored. The values from the table are handed over as they were read, and it is up to
            // their readers to clip them.
            P.Fc025_Mnj_Contrat = rt::clip(
                LEERSSV("Fc025:Mnj_Contrat", "Codigo Centro Costo Directo", "Alfanumerica", "N"));
            P.Fc025_Cod_CC_DI = rt::clip(
                LEERSSV("Fc025:Cod_CC_DI", "Codigo Centro Costo Directo", "Alfanumerica", "01"));
            P.Fc025_Cod_DP_DI = rt::clip(
                LEERSSV("Fc025:Cod_DP_DI", "Codigo Departamento Directo", "Alfanumerica", "DI"));
        }
        // Only the Sys:FormatFecha entry sets date_format. A format already present in GLO wins
        // over the parameter, which is then not read at all: with "@D10" in GLO, "@D10" is stored
        // and the entry's default "@D12" plays no part. With GLO blank the entry is read like the
        // others.
        if (p.date_format && !GLO.FORMATFECHA.blank()) {
            p.store(*this, GLO.FORMATFECHA.clip());
            continue;
        }
        // An entry may carry a null default. Building a string_view from a null pointer is
        // undefined behaviour, so the test replaces it with an empty text before the call.
        const std::string value =
            LEERVSV(p.key, 0, p.description, p.type, p.def ? std::string_view(p.def) : "");
        // Conversion belongs to the entry, not to this loop. Most store the text as it is, some
        // turn it into a number, and Autol:Redondeo also divides it by 10000, so that 5000 becomes
        // 0.5. Because texts arrive unclipped and in whatever case they were written, comparisons
        // elsewhere clip them, and in the parafiscal pass mostly upper-case them too.
        p.store(*this, value);
    }
    // The general level, in force until PARAFISCALES meets a value in Tosk4:GenMUADebugE. From
    // then on DEBUG is 1 or 0 by employee and this level no longer applies.
    DEBUG = P.GenMUADebug;
    // The process values that CARGAR_QPAR puts back before it applies a concept's own. With "N"
    // here and "S" in the concept, the entry works with "S"; the next entry starts from "N" again
    // and stays there if its concept says nothing. Without these copies the "S" would remain in
    // force for the entries that follow.
    Tosk_Aplica_CREEO = P.Tosk_Aplica_CREE.str();
    Tosk4_ParafBaseLabO = P.Tosk4_ParafBaseLab.str();
    Tosk4_PRFSIN_INCO = P.Tosk4_PRFSIN_INC.str();
    // This copy and the four after it serve BUSCA_DEV_QPAR in the same way, for the vacation, day
    // 31, settlement and accumulated settings. A setting that gains a concept override there needs
    // its copy here, or the first override would replace the process value for good.
    Tosk_BaseVacO = P.Tosk_BaseVac.str();
    Tosk_AgrupVacO = P.Tosk_AgrupVac.str();
    TOSK_VAC31O = P.TOSK_VAC31.str();
    Tosk_PrfAgrupACUo = P.Tosk_PrfAgrupACU.str();
    Tosk_PrfAgrupLQEo = P.Tosk_PrfAgrupLQE.str();
    Tosk4_ValidarDiasc = P.Tosk4_ValidarDias.str();
    // This is the copy CARGAR_QPAR restores from. It also restores PPR_AGRUPA_SU and the three
    // percentages from copies of their own, which are not filled in this function and must hold
    // their values before the first entry with a concept is loaded.
    Tosk4_ValidarDiaso = P.Tosk4_ValidarDias.str();
    Tosk_AjustMin2 = P.Tosk_AjustMin.str();
    // No parameter turns the self-assessment update on.
    ActAMA = "N";
    // Whether an owner is set, never its text: it may carry a connection's credentials.
    trace(" *****loc:owner " + std::string(owner.blank() ? "(sin propietario)" : "(definido)") +
          " LOC:OWNEREMP " + OWNEREMP.clip() + " LOC:OWNERMLQ " + OWNERMLQ.clip() +
          " LOC:OWNERMUA " + OWNERMUA.clip() + " Tosk4:MnjMinInt " + P.Tosk4_MnjMinInt.clip() +
          " Tosk4:MesContable " + P.Tosk4_MesContable.clip() + " TNMHrs_DiaAnt " +
          rt::num_text(P.TNMHrs_DiaAnt) + " Tosk4:RevisaTopeMaxNoSln " +
          P.Tosk4_RevisaTopeMaxNoSln.clip());
}

// The window's list is chosen by the process name in WEP.PROCESO alone. Neither kParameters nor
// the values held in P are passed on, so the call does not depend on LEER_VARIABLES through its
// arguments, and a value changed in P is not handed to the list.
void Wingenmua17::LLENAR_QVSV() {
    fill_parameter_list(LQVSV, WEP.PROCESO.str());
}

}  // namespace TOSK4
