// The day-count allowance's concept variables, asked through one list of concept-variable
// switches: an answer the same for every employee while the concept-variable cache stands is
// found once per concept, one that depends on the employee is asked again each time.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace daycount_allowance {

// Every variable the policy reads, as it reads it.
inline constexpr std::array<std::string_view, 125> kVariables{
    "GrbHoras",
    "Debug",
    "Npag",
    "MnjNpag",
    "CptReportado",
    "RespPrimliq",
    "CtrolFechAnt",
    "N_Con_Per",
    "Tiempoigual",
    "RestVac",
    "BuscaPriLiq",
    "PagEnVac",
    "TipCld",
    "LiqHrsPrd",
    "Fcorte",
    "Hrs_DiaAnt",
    "VerDomingo",
    "Vlr_Sub",
    "AgrupEmp",
    "LiqESSO",
    "PorcSub",
    "VlrAgrupEmp",
    "VlrAuxilio",
    "Reliquida",
    "Agrup_Rel",
    "Cpto_dev",
    "OtroSubsidio",
    "CptOtroSubsidio",
    "CptOtro",
    "ProporFact",
    "Pm1Ps2",
    "Pm1Ps1",
    "RestaBas",
    "Base_mes",
    "ProyJorn",
    "ProyTope",
    "DiasMes",
    "AplicaFactSalpro",
    "TpPromedio",
    "N_Var_Sys",
    "N_Var_Per",
    "Ctl_min",
    "Agrup_Cpt_BH",
    "Agrup_Min",
    "Agrup_Sctl",
    "Dato_Sctl",
    "Dato_Min",
    "Agrup_Tiempo",
    "Dato_Tiempo",
    "Agrup_Dias",
    "Dato_Dias",
    "TpPago",
    "Paga_min",
    "Paga_Tiempo",
    "Paga_Dias",
    "Paga_Mes",
    "AplicaFactor",
    "AgrRestaBas",
    "DesDiasCom",
    "DiasNetos",
    "TiposdeDias",
    "BuscaVac",
    "VerificaConper",
    "BusIncPrdAnt",
    "TipodeDiasInc",
    "AgrupVac",
    "CptAso",
    "EmpAsociacion",
    "TpTope",
    "Agrup_Extr",
    "AgrupTope",
    "TipSalTop",
    "Agrup_Cpt_HB",
    "AgrupNVN",
    "PropVac",
    "Agrup_Cpt_BV",
    "HRSVacFact",
    "VerSalBas",
    "Ver_tope_Salarios",
    "AgrupVarMes",
    "VlrTope",
    "SalariosTope",
    "NSalTope",
    "DivNSalTope",
    "CTLINGMA",
    "SiempDias",
    "TopeMinimo",
    "Agrup_Cpt_AC",
    "Agrup_NPag",
    "CptNPag",
    "TipRel",
    "TpOrdinario",
    "Diastll",
    "MNJFEBRERO",
    "AgrupLicencias",
    "TopeHorasRL",
    "CtlBase_tope",
    "CtlVlrPagado",
    "diasLabDom",
    "TipDiaDom",
    "HorasCtl",
    "DiashabSem",
    "DiasSem",
    "TiempoTope",
    "CtrolDia31",
    "DiasAntes",
    "TpVlrAux",
    "TopeMax",
    "DiasLab",
    "LimitaHrs_Tnm",
    "RestaApe",
    "RestaTemporal",
    "RedondeoBase",
    "RestaDiasVacFeb",
    "DiasVac",
    "CtlDiasMes",
    "Divisor",
    "MnjDiasLab",
    "PagaDia31",
    "DivisorDIAS",
    "MnjDiaTNM",
    "TumDom",
    "AgrupdOM",
    "AgrupDom",
    "RevLqNeg",
};

// The number of variable `key` in kVariables; a key not listed does not compile.
consteval std::size_t var(std::string_view key) {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
        if (kVariables[i] == key) return i;
    }
    throw "not a variable of the policy";
}

// The current concept's variable number `which` for the current employee: what
// policy::variable gives for its key (good until the next call).
const std::string& concept_value(std::size_t which);
// The same as a number (policy::number): blank or not a number reads 0.
double concept_number(std::size_t which);

}  // namespace daycount_allowance
