// The average salary's settings that the vacation premium and the seniority bonus read from
// their concept variables under the same names, and the shared average group they stamp
// with them before asking for the average.
#pragma once

#include <cstdint>

#include "common/average.h"
#include "runtime/text.h"

namespace policy {

// The fields of the average group a concept sets by its variables; blank or 0 until read.
struct AverageSettings {
    rt::String<5> TIPO_SAL;  // its first character is the kind of salary
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_BH;
    std::int32_t DIASCHGSAL = 0;
    std::int32_t DIASMENOS = 0;
    rt::String<1> TIPDMENOS;
    std::uint8_t VAR_TOPSUB = 0;
    double VLRSUB = 0;
    rt::String<4> AGRUP_CPT_BSV;
    std::int32_t DIASBSV = 0;
    double FACTOR_BSV = 0;
    rt::String<1> TIPPROY;
    std::int32_t DIASPRY = 0;
    rt::String<4> AGRUP_CPT_PRY;
    double POR_EXCESO = 0;  // "Por_Exceso" divided by 100
    double VLR_EXCESO = 0;
    rt::String<1> CLASESAL;
    rt::String<4> EXT_AGRUP;
    rt::String<1> EXT_APLIC;
    std::int32_t EXTF_FIN = 0;  // a day number
    std::int32_t EXT_DIAS = 0;
    rt::String<1> EXT_FTE;
    double EXT_DIV = 0;
    rt::String<4> TIPO_PROM;
};

// Reads "Tipo_Sal", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "DiasChgSal", "DiasMenos", "tipDmenos",
// "Var_topSub", "VlrSub", "Agrup_Cpt_BsV", "DiasBsV", "Factor_BsV", "tipProy", "DiasPry",
// "Agrup_Cpt_Pry", "Por_Exceso", "Vlr_Exceso", "ClaseSal", "Ext_Agrup", "Ext_APlic",
// "ExtF_fin", "Ext_dias", "Ext_Fte", "Ext_Div" and "Tipo_Prom" of the current concept.
void read_average_settings(AverageSettings& s);

// The shared average group (RUVAK's LOCGRPPRS), emptied so that no field of an earlier user
// steers this one, with the current concept and the settings; the caller adds the end date,
// the days, the calendar, the absence days and the trace switch.
PrsGroup& stamp_average_group(const AverageSettings& s);

}  // namespace policy
