// The keyword registry and the common rule of the keyword routines.
#include "legal/policyexport/keywords.h"

#include <string>
#include <unordered_map>

#include "common/trace.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "runtime/text.h"

namespace DEMLA::policy {

namespace {

// A routine that runs when its keyword is part of the description, in either case. Being a partial
// match, a short keyword also answers to longer ones: "CuentaAX" holds for a description with
// "CuentaAX3", so both routines run. Keywords closed by "%" on both sides avoid this, as "%PEXOL%"
// is not part of "%PEXOL2%". The label is the method's own name and serves only the trace.
#define KW(fn, keyword) \
    { #fn, keyword, Match::Contains, &ExportRun::fn }
// The same rule with a label given by hand, for entries whose traced name differs from the
// method's, such as "CCOSTO_CTA" without its "%SUB_EQV%" keyword.
#define KW_AS(label, keyword, fn) \
    { label, keyword, Match::Contains, &ExportRun::fn }
// A routine run without a test or a trace from apply. EvaluarNum fits this because it returns at
// once for a field that is not numeric, and EvaluaTipo because it looks for its own keywords. The
// keyword is an empty text and not null, since apply and holds may read it.
#define FMT(fn) \
    { #fn, "", Match::Format, &ExportRun::fn }
// Runs whatever the description says, but unlike a Format entry it is traced before and after.
#define ALWAYS(fn) \
    { #fn, "", Match::Always, &ExportRun::fn }
// The registry makes no choice here either: the routine compares the output field's name itself,
// as EvaluarNit does through NOM_UP, and leaves the word alone when no form matches.
#define BY_NAME(fn) \
    { #fn, "", Match::FieldName, &ExportRun::fn }
// Two entries in one name, for the many columns that accept both keywords. It expands through KW,
// so KW must still be defined wherever this is used.
#define AX12 KW(Cod_FiscalAX1, "Cod_FiscalAX1"), KW(Cod_FiscalAX2, "Cod_FiscalAX2")

// Each entry gives a column, an optional second name for it, the method that starts the word and
// the routines that may then change it. The routines share one word, so their order in a list is
// part of the result: VALOR puts EvaluaTipo before EvaluarNum and TASA the reverse. MASCARA
// depends on the word not being blank when its turn comes. An empty list, as for CPTORET, leaves
// only the start method. Names differing in case are different methods: U_Devide01 and U_DeviDe01
// are separate entries of NIT, and the keyword of the second also satisfies the first.
const std::vector<ColumnBranch> kBranches = {
    {"COMPROBANTE", nullptr, &ExportRun::start_comprobante, {FMT(EvaluarNum)}},
    {"DOCUMENTO",
     nullptr,
     &ExportRun::start_documento,
     {FMT(EvaluarNum), KW(DOCUMENTO_ESP, "%DOCUMENTOESP%"), KW(TRANSCODE, "%TransCode%")}},
    {"COD_CONTABLE",
     nullptr,
     &ExportRun::start_cuenta,
     {FMT(EvaluarNum),
      {"MASCARA", "", Match::WordNotBlank, &ExportRun::MASCARA},
      {"MASCARA1", "", Match::WordNotBlank, &ExportRun::MASCARA1},
      BY_NAME(EvaluarCuenta),
      KW(PorTipoTercero, "PorTipoTercero"),
      KW(CuentaLibroMayor, "CuentaLibroMayor"),
      KW(SuortName, "SuortName"),
      KW(TipoTerceroSAP, "%TipoTerceroSAP%"),
      KW(CuentaAX, "CuentaAX"),
      KW(PEXOL, "%PEXOL%"),
      KW(Cod_FiscalAX, "Cod_FiscalAX"),
      KW(Cuenta2LibroMayor, "Cuenta2LibroMayor"),
      KW(CATEGORIAAX, "CATEGORIAAX"),
      KW(CuentaAX3, "CuentaAX3"),
      KW(CuentaGP, "%CuentaGP%"),
      KW(CuentaGPI, "%CuentaGPI%"),
      KW(PEXOL2, "%PEXOL2%"),
      KW(PEXOL3, "%PEXOL3%"),
      KW(CUENTA000, "%CUENTA000%"),
      KW(SHORTNAME, "%SHORTNAME%"),
      KW(CUENTAGP2, "%CuentaGP2%"),
      KW(CUENTASAP, "%CUENTASAP%"),
      KW(CtaTipTercero, "%CtaTipTercero%"),
      KW(CtaTipTercero2, "%CtaTipTercero2%"),
      KW(SHORTNAME2, "%SHORTNAME2%"),
      KW(PEXOL4, "%PEXOL4%"),
      KW(SHORTNAME3, "%SHORTNAME3%"),
      KW(U_HBT_IMPUESTO, "%U_HBT_IMPUESTO%"),
      KW(SHORTNAME4, "%SHORTNAME4%"),
      KW(CuentaDivergente, "%CuentaDivergente%"),
      KW(Cuenta_AC, "%Cuenta_AC%"),
      KW(CuentaAXP, "%CuentaAXP%"),
      KW(CUENTAFPEN, "%CuentaFPEN%")}},
    {"F_TRANS",
     nullptr,
     &ExportRun::start_fecha,
     {ALWAYS(FECHACIERRE), FMT(fecha_texto), BY_NAME(Fecha), KW(RevIndInicio, "%RevIndInicio%"),
      KW(COND_CAMPO, "%CondCampo%")}},
    {"DESCRIPCION",
     nullptr,
     &ExportRun::start_column,
     {KW(DescripcionAX, "DescripcionAX"), KW(CONDICIONDES, "%CONDICIONDES%"), KW(MEMO, "%MEMO%"),
      KW(REF1, "%REF1%"), KW(DESPERIODO, "%DESPERIODO%")}},
    {"DOCTO_REF", nullptr, &ExportRun::start_docto_ref, {FMT(EvaluarNum)}},
    {"PROVEEDOR",
     "IDTERCERO",
     &ExportRun::start_idtercero,
     {KW(EvaluarEMV, "EvaluarEMV"), BY_NAME(EvaluarIdter), KW(NIT_ALTERNA, "%ID_ALTERNA%"), AX12,
      KW(CAMPOSPRO, "%CamposPRO%"), KW(NIT_ALTERNAVAL, "%NIT_ALTERNAVAL%"),
      KW(NIT_ALTERNAVAL2, "%NIT_ALTERNAVAL2%"), KW(NITCOND, "%NITCOND%"), KW(EMPCOND, "%EMPCOND%"),
      KW(TIPO_NIT, "%TipoNit%")}},
    {"NIT",
     nullptr,
     &ExportRun::start_nit,
     {BY_NAME(EvaluarNit), KW(U_Devide01, "U_Devide01"), KW(NIT_ALTERNA, "%ID_ALTERNA%"),
      KW(ACREEDOR, "ACREEDOR"), KW(CLAVE_REF1, "CLAVE_REF1"), KW(LicTradNum, "%LicTradNum%"),
      KW(U_DeviDe01, "%U_DeviDe01S%"), KW(PREF_NIT, "%PREF_NIT%"), KW(ID_NIT, "%ID_NIT%"),
      KW(U_Devide02, "U_Devide02"), KW(U_DeviDe3, "%U_DeviDe3%"), KW(CondNit, "%CondNit%"),
      KW(CondNit2, "%CondNit2%"), KW(CondNit3, "%CondNit3%"),
      KW(CAMPOSPRO_TIPOID, "%TraerProNit_TIPO_ID%")}},
    {"N_FACTURA", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"O_COMPRA", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"VALOR",
     nullptr,
     &ExportRun::start_valor,
     {FMT(EvaluaTipo), FMT(EvaluarNum), KW(TIPO_TERCEROEXC0, "%TIPO_TERCEROEXC0%"),
      KW(TIPO_TERCEROEXC02, "%TIPO_TERCEROEXC02%")}},
    {"TIPO", nullptr, &ExportRun::start_tipo, {ALWAYS(EvaluaValor)}},
    {"ANO", nullptr, &ExportRun::start_ano, {KW(COND_CAMPO, "%CondCampo%"), FMT(EvaluarNum)}},
    {"MES",
     nullptr,
     &ExportRun::start_mes,
     {KW(COND_CAMPO, "%CondCampo%"), KW(MES_LETRA, "%MES_LETRA%"), FMT(EvaluarNum)}},
    {"DIA", nullptr, &ExportRun::start_dia, {KW(COND_CAMPO, "%CondCampo%"), FMT(EvaluarNum)}},
    {"ANO_N", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"MES_N", nullptr, &ExportRun::start_mes_n, {FMT(EvaluarNum)}},
    {"PERIODO_N", nullptr, &ExportRun::start_periodo_n, {FMT(EvaluarNum)}},
    {"CENTRO_COSTO",
     "CCOSTO",
     &ExportRun::start_ccosto,
     {KW(RevCCO_EQV, "RevCCO_EQV"), KW(InterUno, "InterUno"), KW(RevCCO_ENC, "RevCCO_ENC"),
      FMT(EvaluarNum), KW(CCOSTO_CTAM, "CcostoCtaMayor"), KW(CCOSTO_99, "%CCOSTO_99%"),
      KW(MVTO_CCO, "%Mvto_Cco%"), AX12, KW(CCOSTO_MARVOC, "%CcoMarvoc%"),
      KW_AS("CCOSTO BRONTEL", "%CcostoBrontel%", CCOSTO_BRONTEL), KW(CCOSTO_0, "%CCosto0%"),
      KW(CCOSTOSTR, "%CCOSTOSTR%"), KW(CCOSTOSAP2, "%CCOSTOSAP2%"), KW(CCOSTOSAP3, "%CCOSTOSAP3%"),
      KW(CCOSTOJDEDWARDS, "%CCOSTOJDEDWARDS%")}},
    {"COD_FISCAL",
     nullptr,
     &ExportRun::start_column,
     {{"DscCod_Fiscal", "DscCod_Fiscal", Match::ContainsCase, &ExportRun::DscCod_Fiscal},
      KW(CLAVESAP2, "%CLAVESAP2%"),
      KW(CONDI_CODFISCAL, "%CONDI_CODFISCAL%"),
      FMT(EvaluarNum)}},
    {"UBICACION",
     nullptr,
     &ExportRun::start_column,
     {KW(UBICA_SUBGRUPO, "%Ubica"), ALWAYS(MNJ_UBICACION), FMT(EvaluarNum), AX12,
      KW(UBICACION_SAP, "%UbicacionSAP%")}},
    {"EMPLEADO",
     nullptr,
     &ExportRun::start_column,
     {KW(COND_CAMPO, "%CondCampo%"), BY_NAME(EvaluarEmp), AX12}},
    {"CONCEPTO",
     nullptr,
     &ExportRun::start_column,
     {KW(CPT_RFTE, "CptRfte"), FMT(EvaluarNum), KW(DESCRIPCIONCPT, "%DESC_CPT%"),
      KW(CONDI_CTA, "%CONDI_CTA%")}},
    {"BANCO_G", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"SUCURSAL_G", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"CTA_BCO_G", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"N_CHEQUE",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), KW(FORMA_PAGOAX, "FORMA_PAGOAX")}},
    {"TIPO_PPR", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"GRUPO_PPR", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"AGRUPA_TRAPR", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"DPTO",
     "DEPTO",
     &ExportRun::start_column,
     {FMT(EvaluarNum), AX12, KW(Con_Macola, "Con_Macola"), KW(Controlling, "Controlling"),
      KW(Controling, "%Controling%"), KW(DPTODES, "%DPTODES%")}},
    {"AREA",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), AX12, KW(Cebes, "Cebes"), KW(Cod_FiscalAX3, "Cod_FiscalAX3"),
      KW(Cebes2, "%Cebes2%")}},
    {"GRUPO", nullptr, &ExportRun::start_grupo, {FMT(EvaluarNum), AX12}},
    {"SUBGRUPO",
     nullptr,
     &ExportRun::start_column,
     {KW(COND_CAMPO, "%CondCampo%"), KW(PorCtaCble, "PorCtaCble"), FMT(EvaluarNum), AX12,
      KW(SUBG_NIT, "%SUBG_NIT%"), KW(SUBG_RAZONSOCIAL, "%SUBG_RAZONSOCIAL%")}},
    {"TIPO_NOM", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"CLASE_NOM", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"BASE",
     nullptr,
     &ExportRun::start_base,
     {KW(BASE_COND, "%CONFILT%"), KW(BASE_COND1, "%CONFILT1%"), KW(BASE_COND2, "%CONFILT2%"),
      FMT(EvaluarNum)}},
    {"FACTOR",
     nullptr,
     &ExportRun::start_factor,
     {KW(FACTOR_COND, "%FACTOR_COND%"), FMT(EvaluarNum)}},
    {"CCO_EQV",
     nullptr,
     &ExportRun::start_column,
     {KW_AS("CCOSTO_CTA", "%SUB_EQV%", CCOSTO_CTA), KW(CostingCode, "%CostingCode%"),
      FMT(EvaluarNum)}},
    {"SUCURSAL",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), AX12, KW(MOVTO_CO, "%Movto_CO%"), KW(SUCURSAL_SAP, "%SucursalSAP%")}},
    {"PRODUCTO",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), KW(TIPOAX, "TipoAX"), AX12, KW(CODIGO_SAP, "%CodigoSAP%"),
      KW(PRODUCTO_SAP, "%ProductoSAP%"), KW(PRODUCTO_SAP2, "%ProductoSAP2%")}},
    {"PROYECTO",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), AX12, KW(ELEMENTOPEP, "%ElementoPEP%"), KW(ProyecDorin, "%ProyecDorin%"),
      KW(ProyectMurv, "%ProyectMurv%"), KW(Proyec1UNOE, "%Proyec1UNOE%"),
      KW(PROYECTOSAP, "%PROYECTOSAP%"), KW(PROYECTOSTR, "%PROYECTOSTR%"),
      KW(PROYECTO_SAP, "%PROYECTO_SAP%")}},
    {"SECCION",
     nullptr,
     &ExportRun::start_column,
     {KW(PorCtaCble, "PorCtaCble"), FMT(EvaluarNum), KW(SECCIONAX, "SECCIONAX"), AX12,
      KW(SeccionDorin, "%SeccionDorin%"), KW(SeccionMurv, "%SeccionMurv%"),
      KW(SECCIONSAP, "%SECCIONSAP%"), KW(SECCION_MARVOC, "%SecMarvoc%")}},
    {"OFICIO", nullptr, &ExportRun::start_column, {FMT(EvaluarNum), AX12}},
    {"NRO_MAQUINA", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"ACTIVACION", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"MONEDA",
     nullptr,
     &ExportRun::start_column,
     {{"MONEDA_HSL", "HSL:MONEDA", Match::ValAContains, &ExportRun::MONEDA_HSL}, FMT(EvaluarNum)}},
    {"TASA", nullptr, &ExportRun::start_tasa, {FMT(EvaluarNum), FMT(EvaluaTipo)}},
    {"VLROTRAMND", nullptr, &ExportRun::start_vlrotramnd, {FMT(EvaluarNum)}},
    {"HORAS", nullptr, &ExportRun::start_horas, {FMT(EvaluarNum)}},
    {"FORMA_PAGO",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), KW(FORMA_PAGOAX2, "%FORMA_PAGOAX2%")}},
    {"DIVISION",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), AX12, KW(COD_COMPANIA, "%Cod_compania%"), KW(COMPANIA2, "%Compania2%")}},
    {"SUBDIVISION",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), AX12, KW(COD_ESPECIAL, "SubDivEsp"),
      KW(SUBDIVISIONPSL, "%SUBDIVISIONPSL%")}},
    {"CLASE_EMP", nullptr, &ExportRun::start_column, {FMT(EvaluarNum), AX12}},
    {"REL_LABORAL", nullptr, &ExportRun::start_column, {FMT(EvaluarNum), AX12}},
    {"REL_SINDICAL", nullptr, &ExportRun::start_column, {FMT(EvaluarNum), AX12}},
    {"TIPOTERCERO",
     nullptr,
     &ExportRun::start_column,
     {KW(CLAVESAP, "%CLAVESAP%"), KW(TIPOTERCEROAX, "%TIPOTERCEROAX%"),
      KW(CLAVESAP3, "%CLAVESAP3%"), BY_NAME(EvaluarNit)}},
    {"CDG_CCF", nullptr, &ExportRun::start_cdg_ccf, {BY_NAME(EvaluarNit)}},
    {"NIVEL",
     nullptr,
     &ExportRun::start_column,
     {FMT(EvaluarNum), AX12, KW(NIVEL_MARVOC, "%NivMarvoc%"), FMT(nivel_estructura),
      KW(DESC_ESTRUCT, "%DeSC_Estruct%")}},
    {"IDSEDE", nullptr, &ExportRun::start_column, {FMT(EvaluarNum), AX12}},
    {"CNSPUC", nullptr, &ExportRun::start_column, {FMT(EvaluarNum)}},
    {"IND_APLICA",
     nullptr,
     &ExportRun::start_ind_aplica,
     {FMT(EvaluarNum), KW(DESCRIP_DYNAMICS, "%DESCRIP_DYNAMICS%"),
      KW(PERFIL_DYNAMICS, "%PERFIL_DYNAMICS%")}},
    {"CPTORET", nullptr, &ExportRun::start_column, {}},
    {"N_PRESTAMO",
     nullptr,
     &ExportRun::start_column,
     {KW(PRESTAMO_S, "%PRESTAMO_S%"), KW(PRESTAMO_F, "%PRESTAMO_F%")}},
};

#undef KW
#undef KW_AS
#undef FMT
#undef ALWAYS
#undef BY_NAME
#undef AX12

}  // namespace

// Gives the table itself and not a copy, so the entries seen here are the same objects that
// branch_of points to.
const std::vector<ColumnBranch>& registry() {
    return kBranches;
}

// Finds a column's entry by its exact name, case included, and returns null when there is none, so
// a caller must test the result. The pointer stays valid for the whole run, because the table is
// constant and never grows.
const ColumnBranch* branch_of(std::string_view column) {
    // The first branch of each name, as the names are compared in the table's order.
    static const std::unordered_map<std::string, const ColumnBranch*> by_name = [] {
        std::unordered_map<std::string, const ColumnBranch*> m;
        for (const ColumnBranch& b : kBranches) {
            // emplace leaves an existing name alone, which is what makes the first entry win;
            // assigning through the index operator would let the last one win.
            m.emplace(b.column, &b);
            // The test is needed because a std::string key cannot be built from a null pointer.
            if (b.other_column != nullptr) m.emplace(b.other_column, &b);
        }
        return m;
    }();
    // The map's keys are strings, so the view is copied into one for the search.
    const auto it = by_name.find(std::string(column));
    return it == by_name.end() ? nullptr : it->second;
}

// Looks for the keyword inside the description, ignoring case. Only the keyword is upper-cased
// here, so DESC_UP must already hold the current field's description in upper case. For example,
// "neto" becomes "NETO" and is found in "NETODB". An empty keyword is found in any description,
// even an empty one.
bool has(const ExportRun& r, std::string_view keyword) {
    // A keyword of ASCII letters is upper-cased on the stack and searched for as it is.
    // No description holds a keyword.
    if (r.DESC_UP.empty() && !keyword.empty()) return false;
    // The fixed buffer spares a string allocation per search. A keyword longer than 64 bytes is
    // not copied into it and goes through rt::upper instead.
    char up[64];
    bool ascii = !keyword.empty() && keyword.size() <= sizeof up;
    // Upper-casing keeps an ASCII keyword's length: a shorter description cannot hold it.
    if (ascii && r.DESC_UP.size() < keyword.size()) {
        // The length alone settles the answer only if every byte is ASCII, since upper-casing
        // other letters may change how many bytes they take. Hence the whole keyword is checked
        // before answering false.
        for (const char c : keyword) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (ascii) return false;
    }
    // The loop ends at the first byte outside ASCII; the partly filled buffer is then ignored and
    // the general search is used.
    for (std::size_t i = 0; ascii && i < keyword.size(); ++i) {
        const char c = keyword[i];
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // pass as ASCII.
        ascii = static_cast<unsigned char>(c) < 0x80;
        // Lower-case letters lie 32 above their capitals in ASCII, so 'a' (97) becomes 'A' (65).
        // Digits, "%" and "_" pass unchanged.
        up[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    if (!ascii) return r.DESC_UP.find(rt::upper(keyword)) != std::string::npos;
    // The buffer has no closing zero, so the length must go with it.
    return r.DESC_UP.find(std::string_view(up, keyword.size())) != std::string::npos;
}

// Answers whether an entry applies to the current field. It changes nothing, and reads the
// description, the field's VAL_A or the word depending on the entry's match kind.
bool holds(const ExportRun& r, const KeywordRoutine& k) {
    switch (k.match) {
        case Match::Format:
        case Match::Always:
        case Match::FieldName:
            // These three kinds have no condition at this level; whatever choice remains is made
            // inside the routine.
            return true;
        case Match::Contains:
            // The same answer has would give, reached without the call. The keyword is
            // dereferenced, so an entry of this kind must never carry a null one.
            if (r.DESC_UP.empty() && *k.keyword != '\0') return false;
            return has(r, k.keyword);
        case Match::ContainsCase:
            // Searches the description as written and not its upper-cased copy, so "DscCod_Fiscal"
            // must appear with exactly these capitals.
            return rt::clip(PLX.DESCRIPCION.str()).find(k.keyword) != std::string::npos;
        case Match::Description:
            // The whole description must equal the keyword; extra text around it makes this false,
            // unlike Contains.
            return r.DESC_UP == rt::upper(k.keyword);
        case Match::ValA:
            // Here VAL_A is the text in the field's definition, not the run's Val_A that the
            // routines fill. It must match whole, apart from case and trailing blanks.
            return rt::upper(rt::clip(PLX.VAL_A.str())) == rt::upper(k.keyword);
        case Match::ValAContains:
            // The looser form of the test above: the keyword may stand anywhere in VAL_A, as
            // "HSL:MONEDA" does for the currency column.
            return rt::upper(PLX.VAL_A.clip()).find(rt::upper(k.keyword)) != std::string::npos;
        case Match::WordNotBlank:
            // This depends on the word at the moment of asking, so an earlier routine that fills
            // or empties it changes the answer.
            return !rt::clip(r.PALABRA).empty();
    }
    // Reached only by a match value outside the cases above, and then the routine does not run.
    return false;
}

// Runs one entry against the current field. The test is made here, just before the routine, and
// not for a whole list in advance, because the entries change the word that later tests may read.
void apply(ExportRun& r, const KeywordRoutine& k) {
    // Format entries leave before any tracing, so a trace shows only the lines such a routine
    // writes itself.
    if (k.match == Match::Format) {
        (r.*k.run)();
        return;
    }
    const bool trace = r.VISUALIZAR != 0;
    if (trace) {
        // Written before the test, so a trace with this line and no matching " FIN " line shows a
        // keyword that was tried and did not hold.
        trace_line(std::string(" ") + k.label + " " + k.keyword + " PALABRA " +
                   rt::clip(r.PALABRA) + " plx:DESCRIPCION " + rt::clip(PLX.DESCRIPCION.str()) +
                   " RGT:COD_CONTABLE " + r.RGTR->COD_CONTABLE.clip());
    }
    if (!holds(r, k)) return;
    (r.*k.run)();
    // Shows the word after the routine, so comparing it with the opening line tells what this
    // entry changed.
    if (trace) trace_line(std::string(" FIN ") + k.label + " PALABRA " + rt::clip(r.PALABRA));
}

}  // namespace DEMLA::policy
