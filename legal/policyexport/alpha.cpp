// The alphanumeric keyword evaluator: the whole PLX:VAL_A looked up in the keyword table,
// and the four conditional routines that may blank a constant when no keyword matched.
#include "legal/policyexport/alpha.h"

#include <string>
#include <unordered_map>

#include "common/trace.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "legal/policyexport/keywords.h"
#include "runtime/text.h"

namespace DEMLA::policy {

namespace {

using namespace alpha;

// Each row ties a keyword to its group and to the routine that VALORES_ALFA runs for it. Keywords
// are matched whole and without regard to case, so auxiliar does not catch auxiliarD and row order
// does not matter, but two rows must not differ in case alone. The lookup index points into this
// table, which therefore must not change once built.
const std::vector<AlphaKeyword> kKeywords = {
    {"DetalleEsp", Group::Voucher, &DetalleEsp},
    {"tipo_n", Group::Payroll, &tipo_n},
    {"clase_n", Group::Payroll, &clase_n},
    {"Nomina", Group::Payroll, &Nomina},
    {"Nom:desc", Group::Payroll, &Nom_desc},
    {"cpr:desc", Group::Payroll, &cpr_desc},
    {"cpr:MSG", Group::Payroll, &cpr_MSG},
    {"cpr:prd", Group::Payroll, &cpr_prd},
    {"chq:cheq", Group::Payroll, &chq_cheq},
    {"emp:dpto", Group::Employee, &emp_dpto},
    {"emp:ccosto", Group::Employee, &emp_ccosto},
    {"cpt:descripcion", Group::Account, &cpt_descripcion},
    {"tipo_auxiliar", Group::Employee, &tipo_auxiliar},
    {"auxiliar", Group::Employee, &auxiliar},
    {"auxiliarDZero", Group::Employee, &auxiliarDZero},
    {"auxiliarD", Group::Employee, &auxiliarD},
    {"nrodocto", Group::Voucher, &nrodocto},
    {"Secuencia", Group::Voucher, &Secuencia},
    {"consecutivo", Group::Voucher, &consecutivo},
    {"consecutivo2", Group::Voucher, &consecutivo2},
    {"consecutivoI", Group::Voucher, &consecutivoI},
    {"emp:Nombre", Group::Employee, &emp_Nombre},
    {"emp:Apellido", Group::Employee, &emp_Apellido},
    {"emp:ApellNom", Group::Employee, &emp_ApellNom},
    {"emp:NomApell", Group::Employee, &emp_NomApell},
    {"EMP:NombreTercero", Group::Employee, &EMP_NombreTercero},
    {"EMP:ApeNomTercero", Group::Employee, &EMP_ApeNomTercero},
    {"EMP:TipoDcto", Group::Employee, &EMP_TipoDcto},
    {"emp:sgdoapellido", Group::Employee, &emp_sgdoapellido},
    {"emp:primerapellido", Group::Employee, &emp_primerapellido},
    {"emp:primernombre", Group::Employee, &emp_primernombre},
    {"emp:sgdonombre", Group::Employee, &emp_sgdonombre},
    {"NrodoctoTope", Group::Voucher, &NrodoctoTope},
    {"ConsecutivoTope", Group::Voucher, &ConsecutivoTope},
    {"F_HOY", Group::Payroll, &F_HOY},
    {"#TAB9#", Group::Account, &tab9},
    {"Cuenta_Fiscal", Group::Account, &Cuenta_Fiscal},
    {"EMP:CIUDADVIVE", Group::Employee, &EMP_CIUDADVIVE},
    {"EMP:DEPVIVE", Group::Employee, &EMP_DEPVIVE},
    {"EMP:PAISVIVE", Group::Employee, &EMP_PAISVIVE},
    {"EMP:DIRVIVE", Group::Employee, &EMP_DIRVIVE},
    {"IND_IVA", Group::Account, &IND_IVA},
    {"IND_IVA2", Group::Account, &IND_IVA2},
    {"PUNTOINI", Group::Account, &PUNTOINI},
    {"PUNTOENTRE", Group::Account, &PUNTOENTRE},
    {"PUNTOFIN", Group::Account, &PUNTOFIN},
    {"CBTcns", Group::Voucher, &CBTcns},
    {"CBTcnsCtrol", Group::Voucher, &CBTcnsCtrol},
    {"CBTcns_SinZeros", Group::Voucher, &CBTcns_SinZeros},
    {"CBTDSC", Group::Voucher, &CBTDSC},
    {"CBT_DESCRIPCION", Group::Voucher, &CBT_DESCRIPCION},
    {"CBT_PREFIJO", Group::Voucher, &CBT_PREFIJO},
    {"CBTEQ", Group::Account, &CBTEQ},
    {"#CHR(13)#", Group::Account, &chr13},
    {"TIPO_DOC", Group::Voucher, &TIPO_DOC},
    {"ANO_MES", Group::Payroll, &ANO_MES},
    {"DESC_CBTE", Group::Voucher, &DESC_CBTE},
    {"GRUPOAFE", Group::Account, &GRUPOAFE},
    {"GRUPOCCO", Group::Account, &GRUPOCCO},
    {"CUENTACCO", Group::Account, &CUENTACCO},
    {"DIGITO_VER", Group::Employee, &DIGITO_VER},
    {"CtasGastos", Group::Account, &CtasGastos},
    {",A,", Group::Employee, &comma_a},
    {"DIGITO_VERB", Group::Employee, &DIGITO_VERB},
    {"DoctoPSL", Group::Voucher, &DoctoPSL},
    {"Fin1=", Group::Payroll, &fin1_eq},
    {"C-COST", Group::Account, &c_cost},
    {"EMAIL2", Group::Employee, &EMAIL2},
    {"Cta-Oracle", Group::Employee, &cta_oracle},
    {"CteFin", Group::Payroll, &CteFin},
    {"FILIAL", Group::Employee, &FILIAL},
    {"CAMPO_PANTALLA_1", Group::Voucher, &CAMPO_PANTALLA_1},
    {"FIJOX", Group::Voucher, &FIJOX},
    {"REFERENCIA", Group::Voucher, &REFERENCIA},
    {"DESC_CBTE1", Group::Voucher, &DESC_CBTE1},
    {"%L%", Group::Payroll, &l_mark},
    {"%TypeAccount%", Group::Employee, &TypeAccount},
    {"%Assignment%", Group::Employee, &Assignment},
    {"NomTerceroEsp", Group::Employee, &NomTerceroEsp},
    {"CuentaJD", Group::Account, &CuentaJD},
    {"%MvotSuc%", Group::Account, &MvotSuc},
    {"AUXILIARLM", Group::Account, &AUXILIARLM},
    {"TIPOLM", Group::Employee, &TIPOLM},
    {"DIVSAP", Group::Account, &DIVSAP},
    {"CBTcnsJD", Group::Voucher, &CBTcnsJD},
    {"consecutivoJD1", Group::Voucher, &consecutivoJD1},
    {"consecutivoJD2", Group::Voucher, &consecutivoJD2},
    {"cpt:equivalente", Group::Account, &cpt_equivalente},
    {"cpt:equivalente1", Group::Account, &cpt_equivalente1},
    {"NomCuenta", Group::Account, &NomCuenta},
    {"NomCcosto", Group::Account, &NomCcosto},
    {"NomProceso", Group::Payroll, &NomProceso},
    {"NominaFecha", Group::Payroll, &NominaFecha},
    {"Emp:Docto_Ident", Group::Employee, &Emp_Docto_Ident},
    {"EMP:F_NACE", Group::Payroll, &EMP_F_NACE},
    {"PRO:DIREC", Group::Employee, &PRO_DIREC},
    {"PRO:PAIS", Group::Employee, &PRO_PAIS},
    {"PRO:DEPTO", Group::Employee, &PRO_DEPTO},
    {"PRO:CIUDAD", Group::Employee, &PRO_CIUDAD},
    {"PRO:FECHA", Group::Payroll, &PRO_FECHA},
    {"NrodoctoTope2", Group::Voucher, &NrodoctoTope2},
    {"F_ULT_MES", Group::Payroll, &F_ULT_MES},
    {"EMP:EXTENSION", Group::Employee, &EMP_EXTENSION},
    {"CIA:CARGA", Group::Account, &CIA_CARGA},
    {"DESC_CBTE2", Group::Voucher, &DESC_CBTE2},
    {"DESC_CBTE3", Group::Voucher, &DESC_CBTE3},
};

// The first fiscal code blanks a constant on the accounting's own lines.
void Cod_FiscalAX1_Val(ExportRun& r) {
    // Both the mark and the fiscal code are needed; otherwise the constant stays. The code is
    // compared in upper case, so its stored case does not matter.
    if (has(r, "COD_FISCALAX1") && rt::upper(r.RGTR->COD_FISCAL.clip()) == "CONTABILIDAD") {
        r.Val_A.clear();
    }
}

// The second fiscal code blanks a constant on the providers' lines.
void Cod_FiscalAX2_Val(ExportRun& r) {
    if (has(r, "COD_FISCALAX2") && rt::upper(r.RGTR->COD_FISCAL.clip()) == "PROVEEDOR") {
        r.Val_A.clear();
    }
}

// A constant printed only on the lines of indicator 8.
void PROPAX(ExportRun& r) {
    const std::string indicator = r.RGTR->IND_APLICA.clip();
    if (r.VISUALIZAR != 0) {
        trace_line("PROPAX PALABRA " + rt::clip(r.PALABRA) + " plx:DESCRIPCION " +
                   PLX.DESCRIPCION.clip() + " RGT:IND_APLICA " + indicator);
    }
    // Without the mark the constant is left alone whatever the indicator. The trace above comes
    // before this test, so it shows fields that PROPAX does not touch as well.
    if (!has(r, "%PROPAX%")) return;
    if (indicator != "8") r.Val_A.clear();
    if (r.VISUALIZAR != 0) {
        trace_line("PROPAX loc:Val_A " + r.Val_A + " RGT:IND_APLICA " + indicator);
    }
}

}  // namespace

const std::vector<AlphaKeyword>& alpha_keywords() {
    return kKeywords;
}

// The key must already be in upper case, because the index stores its keywords that way and the
// search itself does not convert. Returns null when the text is no keyword, which the caller takes
// as a constant.
const AlphaKeyword* alpha_keyword(std::string_view key) {
    // The index is built on the first call and reused afterwards, so kKeywords has to be
    // initialised by then; calls made while other globals are still being constructed could index
    // an empty table for good.
    static const std::unordered_map<std::string, const AlphaKeyword*> by_key = [] {
        std::unordered_map<std::string, const AlphaKeyword*> m;
        // emplace does not replace an existing entry, so of two keywords equal in upper case the
        // first row would win.
        for (const AlphaKeyword& k : kKeywords) m.emplace(rt::upper(k.keyword), &k);
        return m;
    }();
    const auto it = by_key.find(std::string(key));
    return it == by_key.end() ? nullptr : it->second;
}

// The keyword routines hand over their result through here, which keeps Val_A within 100
// characters; longer text is cut.
void set_value(ExportRun& r, const std::string& v) {
    r.Val_A = rt::fit_at_most(v, 100);
}

namespace {
const char* const kMonthNames[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                   "Mayo",       "Junio",   "Julio",     "Agosto",
                                   "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// The month's index (0 to 11) of a code "01" to "12"; -1 for any other text.
int month_index(std::string_view month) {
    const std::string m = rt::upper(rt::clip(month));
    for (int i = 0; i < 12; ++i) {
        // The code needs its leading zero: 03 gives index 2, while 3 gives -1. Codes 10 to 12 are
        // compared without a prefix.
        if (m == (i < 9 ? "0" : "") + std::to_string(i + 1)) return i;
    }
    return -1;
}
}  // namespace

std::string month_name(std::string_view month) {
    const int i = month_index(month);
    // 09 gives SEPTIEMBRE. Text that is no month code comes back as received, neither clipped nor
    // put in upper case.
    return i < 0 ? std::string(month) : rt::upper(kMonthNames[i]);
}

std::string month_title(std::string_view month) {
    const int i = month_index(month);
    // 09 gives Septiembre, in the table's own case. Other text comes back clipped, which
    // month_name does not do.
    return i < 0 ? rt::clip(month) : std::string(kMonthNames[i]);
}

// ajustar_zeros works on PALABRA, so the text passes through it and the result is then moved to
// Val_A. The word is cleared at the end, so whatever PALABRA held before the call is lost.
void number_formatted(ExportRun& r, const std::string& text) {
    r.PALABRA = text;
    r.ajustar_zeros();
    r.Val_A = rt::fit_at_most(rt::clip(r.PALABRA), 100);
    r.PALABRA.clear();
}

}  // namespace DEMLA::policy

namespace DEMLA {

void ExportRun::VALORES_ALFA() {
    if (VISUALIZAR != 0) trace_line(" --VALORES_ALFA Plx:Val_A " + PLX.VAL_A.str());
    // VAL_A is clipped and put in upper case to suit the index, so nrodocto finds the same row as
    // NRODOCTO. A keyword's routine has the last say: the return skips the conditions below, which
    // apply to constants.
    if (const policy::AlphaKeyword* k = policy::alpha_keyword(rt::upper(PLX.VAL_A.clip()))) {
        k->run(*this);
        return;
    }
    // No keyword: a constant, which these may blank on some lines.
    policy::Cod_FiscalAX1_Val(*this);
    // Nothing here loads the constant, so Val_A must hold it on entry. These routines can clear it
    // but never write another value, and so their order does not affect the result.
    policy::Cod_FiscalAX2_Val(*this);
    policy::PROPAX(*this);
    // The mark is matched by containment, so it may stand beside other text, unlike the keywords
    // above. The object is static and is built once, on the first constant met.
    static const policy::KeywordRoutine condition = {
        "COND_CAMPO", "%CondCampo%", policy::Match::Contains, &ExportRun::COND_CAMPO};
    policy::apply(*this, condition);
}

void ExportRun::COND_CAMPO() {
    // A line without a fiscal code (or a zero one) leaves the field blank.
    if (rt::to_number(RGTR->COD_FISCAL.clip()) == 0) {
        // The word is cleared together with Val_A, whereas the three conditions before this one
        // clear Val_A alone. A line with a nonzero numeric fiscal code keeps both.
        PALABRA.clear();
        Val_A.clear();
    }
}

}  // namespace DEMLA
