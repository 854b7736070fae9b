/*
 * Carries the average salary's settings in two steps: the concept's variables are read into a
 * plain AverageSettings, and that is later copied into the one average group that RUVAK shares.
 * Reading leaves the group untouched, so a caller can adjust the settings before stamping. Each
 * stamp empties the group first, so anything a caller added to it earlier must be added again.
 */
#include "payroll/policies/average_settings.h"

#include "data/globals.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"

namespace policy {

void read_average_settings(AverageSettings& s) {
    read_param(s.TIPO_SAL, "Tipo_Sal");
    read_param(s.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(s.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    read_param(s.DIASCHGSAL, "DiasChgSal");
    read_param(s.DIASMENOS, "DiasMenos");
    read_param(s.TIPDMENOS, "tipDmenos");
    read_param(s.VAR_TOPSUB, "Var_topSub");
    read_param(s.VLRSUB, "VlrSub");
    read_param(s.AGRUP_CPT_BSV, "Agrup_Cpt_BsV");
    read_param(s.DIASBSV, "DiasBsV");
    read_param(s.FACTOR_BSV, "Factor_BsV");
    read_param(s.TIPPROY, "tipProy");
    read_param(s.DIASPRY, "DiasPry");
    read_param(s.AGRUP_CPT_PRY, "Agrup_Cpt_Pry");
    read_param(s.POR_EXCESO, "Por_Exceso");
    // Scaled once, here; the stamp copies the fraction as it is. A variable of 250 becomes 2.5.
    s.POR_EXCESO /= 100;
    read_param(s.VLR_EXCESO, "Vlr_Exceso");
    read_param(s.CLASESAL, "ClaseSal");
    read_param(s.EXT_AGRUP, "Ext_Agrup");
    read_param(s.EXT_APLIC, "Ext_APlic");
    read_param(s.EXTF_FIN, "ExtF_fin");
    read_param(s.EXT_DIAS, "Ext_dias");
    read_param(s.EXT_FTE, "Ext_Fte");
    read_param(s.EXT_DIV, "Ext_Div");
    read_param(s.TIPO_PROM, "Tipo_Prom");
}

PrsGroup& stamp_average_group(const AverageSettings& s) {
    // Must come before the first assignment, because the fields not set below would otherwise keep
    // the values of the previous average.
    RUVAK::clear_average_group();
    PrsGroup& prs = RUVAK::MOD.LOCGRPPRS;
    prs.CPTPAG = TBC.CONCEPTO.str();
    // The setting holds up to five characters, but the group takes just the first.
    prs.TIPO_SAL = rt::first_chars(s.TIPO_SAL.str(), 1);
    prs.AGRUP_CPT_BA = s.AGRUP_CPT_BA.str();
    prs.AGRUP_CPT_BH = s.AGRUP_CPT_BH.str();
    prs.DIASCHGSAL = s.DIASCHGSAL;
    prs.DIASMENOS = s.DIASMENOS;
    prs.TIPDMENOS = s.TIPDMENOS.str();
    prs.VAR_TOPSUB = s.VAR_TOPSUB;
    prs.VLRSUB = s.VLRSUB;
    prs.AGRUP_CPT_BSV = s.AGRUP_CPT_BSV.str();
    prs.DIASBSV = s.DIASBSV;
    prs.FACTOR_BSV = s.FACTOR_BSV;
    prs.TIPPROY = s.TIPPROY.str();
    prs.DIASPRY = s.DIASPRY;
    prs.AGRUP_CPT_PRY = s.AGRUP_CPT_PRY.str();
    prs.POR_EXCESO = s.POR_EXCESO;
    prs.VLR_EXCESO = s.VLR_EXCESO;
    prs.CLASESAL = s.CLASESAL.str();
    prs.EXT_AGRUP = s.EXT_AGRUP.str();
    prs.EXT_APLIC = s.EXT_APLIC.str();
    // The setting is kept as a day number and becomes a date only here.
    prs.EXTF_FIN = rt::Date::from_day_number(s.EXTF_FIN);
    prs.EXT_DIAS = s.EXT_DIAS;
    prs.EXT_FTE = s.EXT_FTE.str();
    prs.EXT_DIV = s.EXT_DIV;
    prs.TIPO_PROM = s.TIPO_PROM.str();
    return prs;
}

}  // namespace policy
