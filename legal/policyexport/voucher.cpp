// The alphanumeric defaults of voucher, document and consecutive numbers: the export's
// running numbers, the voucher type's description and prefix, and the descriptions built
// from the line's period and month.
#include <string>

#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/installation.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cbtn.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "data/tables/vorn.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace DEMLA::policy::alpha {

namespace {

// The line's voucher type into CBT's buffer (cleared when the type is missing); its
// clipped description.
std::string voucher_description(ExportRun& r) {
    rt::OpenedHere cbt(CBT);
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = r.RGTR->COMPROBANTE.clip();
    // A missing type leaves no trace of the row read before it: the description comes back blank,
    // and CBT_PREFIJO, which reads the prefix from this same buffer after the call, gets a blank
    // too.
    if (!CBT.get(CBT.CBTLLAVE)) CBT.clear();
    return CBT.DESCRIPCION.clip();
}

// The type is upper-cased because it is compared with upper-case words, so a line typed "pl1" is
// treated as "PL1".
std::string voucher_upper(const ExportRun& r) {
    return rt::upper(r.RGTR->COMPROBANTE.clip());
}

// A number of the voucher's own width: four digits on the settlement and leave vouchers,
// two on every other.
std::string voucher_number(const ExportRun& r, const std::string& text) {
    // For example, a number 7 is formatted with N04 on a "PL1" line and with N02 on a "NOM" line.
    // Only the printed value is widened; the number kept in the run stays as it was drawn.
    const bool four = one_of(voucher_upper(r), {"PES", "PL1", "PE1", "PL2", "PE2"});
    return pic(r, rt::to_number(text), four ? "N04" : "N02");
}

std::string n04(const ExportRun& r, std::string_view text) {
    return pic(r, rt::to_number(rt::clip(text)), "N04");
}

bool first_fortnight(std::string_view period) {
    // Clipping leaves the leading blank, so both "01" and " 1" are recognized. Any other text, a
    // blank period included, counts as the second fortnight.
    const std::string p = rt::upper(rt::clip(period));
    return p == "01" || p == " 1";
}

bool payroll_voucher(const ExportRun& r) {
    // These types make DESC_CBTE2 add the fortnight to its text, and they are the only ones for
    // which DESC_CBTE3 gives a value.
    return one_of(voucher_upper(r), {"LIQ", "PER", "NOM"});
}

// A failed CBTN statement stops the export: a number drawn without knowing the period's
// own would give the period a second number.
void cbtn_failed(const std::string& statement) {
    const std::string text =
        " ERROR " + rt::error_text() + " CBTN " + rt::driver_message() + " " + rt::clip(statement);
    trace_always(text);
    rt::count_failure();
    // The same text goes to the trace and to the stop. Callers still return by themselves after
    // this call, so no later step works with a number that was not obtained.
    rt::stop(text);
}

// Sends a CBTN statement and reads its first row's number into the voucher number (left
// as it is when no row came). False when the statement failed.
bool read_cbtn(ExportRun& r, const std::string& statement) {
    // The statement is also left in the shared GLO.FILTRADO, replacing whatever was there.
    GLO.FILTRADO = statement;
    if (!CBTN.send_sql(statement)) {
        cbtn_failed(statement);
        return false;
    }
    // Only the first row counts, which is why the search for the year's highest number orders by
    // CONSECUTIVO descending. The other rows are read through and ignored.
    bool first = true;
    while (CBTN.next()) {
        if (first) r.CBTcns = std::to_string(CBTN.CONSECUTIVO);
        first = false;
    }
    return true;
}

// The number of the line's voucher type and period: the one the period has, or the year's
// highest plus one in a new CBTN row. The read and the insert hold the voucher type's year
// so that two exports never give two periods one number.
void BUSCAR_CBT(ExportRun& r) {
    // The caller must come with CBTcns blank: read_cbtn leaves it untouched when no row comes, and
    // the test after the first read takes any text in it as the period's own number.
    const std::string company = GLO.CIAUSR.clip();
    const std::string type = r.RGTR->COMPROBANTE.clip();
    // The key is year, month and period together, for example "20240301", and CBTN.ANO stores it
    // whole. Its first four characters give the year 2024, used for the lock and for the search
    // over all of that year's periods.
    const std::string key = rt::clip(r.PERIODO_CBT);
    const long year = static_cast<long>(rt::to_number(first(key, 4)));
    rt::OpenedHere cbtn(CBTN);
    // The lock belongs to this transaction, so the transaction must begin first, and both must
    // come before the first read. Reading before the lock would let two exports see the same
    // highest number. The lock's name carries company, type and year, so exports of other types or
    // years do not wait for each other.
    rt::Transaction unit;
    if (!unit.active() || !rt::thread_connection().lock_in_transaction(
                              "CBTN " + company + " " + type + " " + std::to_string(year))) {
        cbtn_failed("LOCK CBTN " + company + " " + type + " " + std::to_string(year));
        return;
    }
    // The exact key is asked for first, so exporting a period again gives back the number it
    // already has.
    const std::string own = "SELECT  * FROM CBTN WHERE CBTN.COMPANIA = " + FNSQLFMT(company) +
                            " AND " + "CBTN.COMPROBANTE = " + FNSQLFMT(type) + " AND " +
                            "CBTN.ANO = " + FNSQLFMT(key);
    trace(r, " BUSCAR_CBT CBTcns " + r.CBTcns + " GLO:CIAUSR " + company + " COMPROBANTE " + type +
                 " ANO " + key + " FILTRO " + own);
    if (!read_cbtn(r, own)) return;
    trace(r, " CBTcns " + r.CBTcns + " CBTN:CONSECUTIVO " + std::to_string(CBTN.CONSECUTIVO));
    if (!rt::clip(r.CBTcns).empty()) {
        // Nothing was written; the commit ends the transaction that holds the lock.
        unit.commit();
        return;
    }
    // The pattern is the year followed by "%": with 2024 it matches "20240301" and "20241202"
    // alike. If the highest number found is 41, this period gets 42.
    const std::string highest =
        " SELECT  * FROM CBTN  WHERE  CBTN.COMPANIA = " + FNSQLFMT(company) + " AND " +
        " CBTN.COMPROBANTE = " + FNSQLFMT(type) + " AND " + " CBTN.ANO LIKE " +
        FNSQLFMT(std::to_string(year) + "%") + " ORDER BY CBTN.CONSECUTIVO DESC ";
    trace(r, " FILTRO " + highest);
    if (!read_cbtn(r, highest)) return;
    // A year without numbers starts at 1.
    const long number = static_cast<long>(rt::to_number(rt::clip(r.CBTcns))) + 1;
    r.CBTcns = std::to_string(number);
    const std::string years =
        " LOC:ANO_T " + std::to_string(year) + " LOC:ANO_E " + std::to_string(year);
    trace(r, " loc:CBTcns " + r.CBTcns + years);
    trace(r, " ANTES DE GRABAR loc:CBTcns " + r.CBTcns + years);
    // The buffer still holds what the searches read, so it is emptied before the new row is filled
    // in.
    CBTN.clear();
    CBTN.COMPANIA = company;
    CBTN.COMPROBANTE = type;
    CBTN.ANO = key;
    CBTN.CONSECUTIVO = static_cast<std::int32_t>(number % 1000000);
    CBTN.USUARIO = GLO.USUARIO.clip();
    // The commit is tried only if the row was added. When either fails the number is blanked
    // again, since no CBTN row would stand behind it.
    if (!CBTN.add() || !unit.commit()) {
        r.CBTcns.clear();
        cbtn_failed("INSERT CBTN " + company + " " + type + " " + key);
    }
}

// The export file's name, once: only letters, digits, "-" and "_" reach the host's name.
void name_export_file(ExportRun& r, const std::string& name) {
    // The name is built byte by byte. A character of several UTF-8 bytes becomes one "_": its
    // first byte is replaced and its continuation bytes are skipped, so "AÑ1" gives "A_1".
    std::string safe;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c & 0xC0) == 0x80) continue;  // the rest of a character already replaced
        const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                          (c >= 'a' && c <= 'z') || c == '-' || c == '_';
        safe += kept ? static_cast<char>(c) : '_';
    }
    if (safe != name) trace_always(" Nombre de plano " + name + " escrito " + safe);
    // Filling this setting is what makes the naming happen once: names_file and CAMPO_PANTALLA_1
    // go on to name the file only while it is blank. The 14 characters are the room that VORN's
    // four name fields have together.
    r.settings["TOSK:NomPlano"] = rt::fit_at_most(safe, 14);
    write_export_file_name(r, r.settings["TOSK:NomPlano"]);
}

void trace_names(const ExportRun& r) {
    trace(r, " --TOSK:CambiaNomPl " + r.S("TOSK:CambiaNomPl") + " TOSK:NomPlano " +
                 r.S("TOSK:NomPlano"));
}

bool names_file(const ExportRun& r) {
    // Both conditions are needed: the export is set to change its file name, and no earlier line
    // or setting has given one.
    return rt::clip(r.S("TOSK:CambiaNomPl")) == "S" && rt::clip(r.S("TOSK:NomPlano")).empty();
}

std::string last_two(std::string_view v) {
    const std::string c = rt::clip(v);
    // A year "2024" gives "24". Shorter texts are returned whole, which also keeps the subtraction
    // from going below zero.
    return c.size() <= 2 ? c : c.substr(c.size() - 2);
}

}  // namespace

void DetalleEsp(ExportRun& r) {
    const McnTable& g = *r.RGTR;
    trace(r, " **DetalleEsp RGT:COMPROBANTE " + g.COMPROBANTE.clip() + " RGT:ANO " + g.ANO.str() +
                 " RGT:MES " + g.MES.str() + " RGT:PERIODO_N " + g.PERIODO_N.str() +
                 " Loc:nrodoctoT " + r.nrodoctoT);
    // Type "NOM", year 2024, month 03 and period 01 give "NOM20240301". With document number 15
    // the column's value is "NOM20240301_15", while the file name takes only the part before the
    // underscore.
    const std::string period = g.COMPROBANTE.clip() + g.ANO.str() + g.MES.str() + g.PERIODO_N.str();
    set_value(r, period + "_" + rt::clip(r.nrodoctoT));
    trace(r, " DetalleEsp Palabra " + r.Val_A);
    trace_names(r);
    if (names_file(r)) name_export_file(r, rt::fit_at_most(period, 14));
}

void nrodocto(ExportRun& r) {
    number_formatted(r, rt::clip(r.McnDocto));
}

void Secuencia(ExportRun& r) {
    number_formatted(r, rt::clip(r.Secuencia));
}

void consecutivo(ExportRun& r) {
    number_formatted(r, rt::clip(r.consecutivo));
}

void consecutivo2(ExportRun& r) {
    number_formatted(r, rt::clip(r.consecutivo2));
}

void consecutivoI(ExportRun& r) {
    trace(r, " Inicia consecutivoI LOC:INI_CONS " + r.INI_CONS + " loc:consecutivoIni " +
                 r.consecutivoIni + " loc:consecutivo " + r.consecutivo);
    // The first use starts the line consecutive again.
    if (rt::to_number(rt::clip(r.INI_CONS)) <= 0) {
        // The switch stays at 1, so later lines go on from the current count. The consecutive
        // reset here is the one that consecutivo, consecutivoJD1 and consecutivoJD2 also print.
        r.INI_CONS = "1";
        r.consecutivo = "0";
    }
    number_formatted(r, rt::clip(r.consecutivo));
    trace(r, " Fin consecutivoI Consecutivo a imprimir " + r.Val_A);
}

void NrodoctoTope(ExportRun& r) {
    number_formatted(r, rt::clip(r.nrodoctoT));
}

void ConsecutivoTope(ExportRun& r) {
    number_formatted(r, std::to_string(r.TOPE));
}

void CBTcns(ExportRun& r) {
    // A number is drawn only while the run has none, so the following lines repeat the first
    // one's. The company is the user's unless GLO.TRCINDICECIA is filled, in which case the line's
    // division takes its place.
    if (rt::clip(r.CBTcns).empty() && r.NATIVA != 1 && r.is("Tosk:CnsxCbte", "S")) {
        const std::string company =
            GLO.TRCINDICECIA.clip().empty() ? GLO.CIAUSR.clip() : r.RGTR->DIVISION.clip();
        r.CBTcns = OGENCBT_CIA(TOSK::MOD.COMPROBANTE.clip(), TOSK::MOD.ANO_A.clip(), "9", company);
    }
    set_value(r, r.CBTcns);
    trace(r, " VALORES_ALFA CBTcns " + r.CBTcns + " loc:Val_A " + r.Val_A);
}

void CBTcnsCtrol(ExportRun& r) {
    trace(r, " **CBTcnsCtrol CBTcns " + r.CBTcns + " Tosk:CnsxCbte " + r.S("Tosk:CnsxCbte"));
    // This test also meets BUSCAR_CBT's need for a blank number. The key is made from the line's
    // ANO_N, MES_N and PERIODO_N, while the file name below takes its year from ANO.
    if (rt::clip(r.CBTcns).empty()) {
        const McnTable& g = *r.RGTR;
        r.PERIODO_CBT = g.ANO_N.clip() + g.MES_N.clip() + g.PERIODO_N.clip();
        BUSCAR_CBT(r);
    }
    set_value(r, voucher_number(r, r.CBTcns));
    trace(r, " --VALORES_ALFA CBTcns " + r.CBTcns + " loc:Val_A " + r.Val_A);
    trace_names(r);
    // The first line's division is kept in the setting, so later lines use it even if their own
    // division differs.
    if (rt::clip(r.S("TOSK:CompaniaSap")).empty()) {
        r.settings["TOSK:CompaniaSap"] = r.RGTR->DIVISION.clip();
    }
    if (names_file(r)) {
        // Type "NOM", company "CO1", number "07" and year 2024 give "NOMCO10724". Val_A must
        // already hold the formatted number, so set_value has to run before this.
        name_export_file(
            r, rt::fit_at_most(r.RGTR->COMPROBANTE.clip() + rt::clip(r.S("TOSK:CompaniaSap")) +
                                   rt::clip(r.Val_A) + last_two(r.RGTR->ANO.str()),
                               14));
    }
}

void CAMPO_PANTALLA_1(ExportRun& r) {
    if (rt::upper(rt::clip(r.S("TOSK:MnjCampPantalla"))) == "S") {
        set_value(r, TOSK::MOD.CAMPO_PANTALLA.clip());
    }
    trace(r, " --TOSK:CambiaNomPl " + r.S("TOSK:CambiaNomPl") + " TOSK:NomPlano " +
                 r.S("TOSK:NomPlano") + " loc:Val_A " + r.Val_A);
    // Without the change of file name the value stays as it is. With it, the value is formatted as
    // a voucher number, whether it came from the screen field just now or was already in Val_A.
    if (rt::clip(r.S("TOSK:CambiaNomPl")) != "S") return;
    set_value(r, voucher_number(r, r.Val_A));
    trace(r, " --VALORES_ALFA CBTcns " + r.CBTcns + " loc:Val_A " + r.Val_A + " GLO:VORN " +
                 std::to_string(WEP.ID_WEB));
    trace(r, " --TOSK:CambiaNomPl " + r.S("TOSK:CambiaNomPl") + " TOSK:NomPlano " +
                 r.S("TOSK:NomPlano") + " TOSK:CompaniaSap " + r.S("TOSK:CompaniaSap") +
                 " CLIP(RGT:DIVISION) " + r.RGTR->DIVISION.clip());
    if (rt::clip(r.S("TOSK:CompaniaSap")).empty()) {
        r.settings["TOSK:CompaniaSap"] = r.RGTR->DIVISION.clip();
        trace(r, " TOSK:CompaniaSap " + r.S("TOSK:CompaniaSap") + " CLIP(RGT:DIVISION) " +
                     r.RGTR->DIVISION.clip());
    }
    // The switch was tested above, so only the blank name remains to be checked.
    if (rt::clip(r.S("TOSK:NomPlano")).empty()) {
        name_export_file(
            r, rt::fit_at_most(r.RGTR->COMPROBANTE.clip() + rt::clip(r.S("TOSK:CompaniaSap")) +
                                   rt::clip(r.Val_A) + last_two(r.RGTR->ANO.str()),
                               14));
        trace(r, " **TOSK:NomPlano " + r.S("TOSK:NomPlano") + " TOSK:CompaniaSap " +
                     r.S("TOSK:CompaniaSap") + " CLIP(RGT:DIVISION) " + r.RGTR->DIVISION.clip());
    }
}

void write_export_file_name(ExportRun&, const std::string& name) {
    // The row of the web request that runs the export; without one the host's name stays.
    rt::OpenedHere vorn(VORN);
    VORN.clear();
    VORN.CNSVORN = WEP.ID_WEB;
    // A request number of 0 means that no web request runs the export, so no row is looked for.
    if (WEP.ID_WEB == 0 || !VORN.get(VORN.VORNLLAVE0)) return;
    const std::string n = rt::clip(name);
    // The name is cut into pieces of 4, 4, 4 and 2 characters, counted from 1: "NOMCOMPANY0724" is
    // stored as "NOMC", "OMPA", "NY07" and "24".
    VORN.NOMBRE1 = rt::sub(n, 1, 4);
    VORN.NOMBRE2 = rt::sub(n, 5, 4);
    VORN.NOMBRE3 = rt::sub(n, 9, 4);
    VORN.NOMBRE4 = rt::sub(n, 13, 2);
    // A failure here is only traced. Unlike a failed CBTN statement, it does not stop the export.
    if (!VORN.put()) {
        trace_always(" ERROR VORN " + rt::driver_message() + " " + std::to_string(VORN.CNSVORN));
    }
}

void CBTcns_SinZeros(ExportRun& r) {
    // The row's description becomes the number format's keyword, for the placement too.
    PLX.DESCRIPCION = "SINZEROS";
    r.PLX_DESCRIPCION = "SINZEROS";
    r.DESC_UP = "SINZEROS";
    number_formatted(r, rt::clip(r.CBTcns));
}

void CBTDSC(ExportRun& r) {
    set_value(r, voucher_description(r));
}

void CBT_DESCRIPCION(ExportRun& r) {
    CBTDSC(r);
}

void CBT_PREFIJO(ExportRun& r) {
    // Called for the row it leaves in CBT's buffer; the description it returns is not used.
    voucher_description(r);
    set_value(r, CBT.PREFIJO.clip());
}

void TIPO_DOC(ExportRun& r) {
    r.EVALUAR_TIPODOC();
    // Whatever EVALUAR_TIPODOC left in PALABRA is dropped.
    r.PALABRA.clear();
}

void DESC_CBTE(ExportRun& r) {
    const std::string d = voucher_description(r);
    set_value(r, d);
    // Type "14" takes the year and month of ANO and MES, as in "202403". The others take ANO_N,
    // MES_N and PERIODO_N, as in "20240301". The type comes from the run's line, but these dates
    // come from MCN's buffer.
    if (voucher_upper(r) == "14") {
        set_value(r,
                  d + " " + n04(r, MCN.ANO.str()) + pic(r, rt::to_number(MCN.MES.clip()), "N02"));
    } else {
        set_value(r, d + " " + n04(r, MCN.ANO_N.str()) +
                         pic(r, rt::to_number(MCN.MES_N.clip()), "N02") +
                         pic(r, rt::to_number(MCN.PERIODO_N.clip()), "N02"));
    }
}

void DoctoPSL(ExportRun& r) {
    const McnTable& g = *r.RGTR;
    trace(r, " ---DoctoPSL Periodo " + g.ANO.str() + g.MES.str() + g.PERIODO_N.str());
    set_value(r, g.ANO.clip() + g.MES.clip() + g.PERIODO_N.clip());
    trace(r, " ---DoctoPSL loc:Val_A " + r.Val_A);
}

void FIJOX(ExportRun& r) {
    // "X" on the first line after the driver clears the switch, blank afterwards.
    if (rt::to_number(rt::clip(r.X)) == 0) {
        r.X = "1";
        set_value(r, "X");
    } else {
        r.Val_A.clear();
    }
    trace(r, " ---FIJOX LOC:X " + r.X + " loc:Val_A " + r.Val_A);
}

void REFERENCIA(ExportRun& r) {
    trace(r, " ---REFERENCIA LOC:CNSREF " + std::to_string(r.CNSREF) + " LOC:CNS_SAP " + r.CNS_SAP);
    // CNSREF at 1 asks for a new number. It is set to 0 once NUEVO_CNS has run, so the following
    // lines share that number until something sets it to 1 again.
    if (r.CNSREF == 1) {
        r.MODULO = "CNSSAP";
        r.NUEVO_CNS();
        r.CNSREF = 0;
        trace(r,
              " ---NUEVO CNS LOC:CNS_SAP " + r.CNS_SAP + " LOC:CNSREF " + std::to_string(r.CNSREF));
    }
    // PERIODO_ is shared and each keyword codes it its own way: "02" or "04" here, "15" or "30" in
    // DESC_CBTE1, "1Q" or "2Q" in DESC_CBTE2. Each sets it before using it. Here 2024, month 03,
    // period 01 and number 15 give "202403_02-15".
    r.PERIODO_ = first_fortnight(r.RGTR->PERIODO_N.str()) ? "02" : "04";
    set_value(r, n04(r, r.RGTR->ANO.str()) + pic(r, rt::to_number(r.RGTR->MES.clip()), "N02") +
                     "_" + r.PERIODO_ + "-" + rt::clip(r.CNS_SAP));
    trace(r, " ---loc:Val_A " + r.Val_A + " LOC:CNS_SAP " + r.CNS_SAP + " RGT:MES " +
                 r.RGTR->MES.str());
}

void DESC_CBTE1(ExportRun& r) {
    const std::string d = voucher_description(r);
    // The month name stays in the run after this line: DESC_CBTE3 prints it without working it out
    // again.
    r.MES_DES = rt::fit_at_most(month_name(r.RGTR->MES.str()), 20);
    r.PERIODO_ = first_fortnight(r.RGTR->PERIODO_N.str()) ? "15" : "30";
    if (voucher_upper(r) == "HR-1") {
        set_value(r, d + " " + pic(r, rt::to_number(r.PERIODO_), "N02") + " " +
                         rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    } else {
        set_value(r, d + " " + rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    }
}

void CBTcnsJD(ExportRun& r) {
    trace(r, " CBTcnsJD loc:Val_A " + r.Val_A + " loc:CBTcns " + r.CBTcns + " GLO:CIAUSR " +
                 GLO.CIAUSR.clip() + " RGT:COMPROBANTE " + r.RGTR->COMPROBANTE.clip());
    // Description and number are joined without a separator, and no number is drawn here: if no
    // earlier column obtained one, the description stands alone.
    set_value(r, voucher_description(r) + rt::clip(r.CBTcns));
    r.PALABRA.clear();
    trace(r, " CBTcnsx loc:Val_A " + r.Val_A + " loc:CBTcns " + r.CBTcns + " CBT:DESCRIPCION " +
                 CBT.DESCRIPCION.clip());
}

void consecutivoJD1(ExportRun& r) {
    trace(r, " consecutivoJD1 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
    // The zeros are appended as text, so consecutive 12 becomes "12000000", not a padded
    // "00000012".
    set_value(r, rt::clip(r.consecutivo) + "000000");
    r.PALABRA.clear();
    trace(r, " FIN consecutivoJD1 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
}

void consecutivoJD2(ExportRun& r) {
    trace(r, " -consecutivoJD2 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
    set_value(r, rt::clip(r.consecutivo) + ",0");
    trace(r, " Palabra " + r.Val_A);
    r.PALABRA.clear();
    trace(r, " FIN consecutivoJD2 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
}

void NrodoctoTope2(ExportRun& r) {
    set_value(r, "VH" + rt::clip(r.nrodoctoT));
    trace(r, " NrodoctoTope2 Palabra " + r.Val_A + " Loc:nrodoctoT " + rt::clip(r.nrodoctoT));
}

void DESC_CBTE2(ExportRun& r) {
    const std::string d = voucher_description(r);
    set_value(r, d);
    trace(r, " DESC_CBTE2 RGT:COMPROBANTE " + r.RGTR->COMPROBANTE.clip() + " GLO:CIAUSR " +
                 GLO.CIAUSR.clip() + " CBT:DESCRIPCION " + d + " loc:Val_A " + r.Val_A);
    r.MES_DES = rt::fit_at_most(month_name(r.RGTR->MES.str()), 20);
    // The fortnight comes from the line's day here, not from PERIODO_N as in DESC_CBTE1: day 15 is
    // "1Q" and any other day is "2Q".
    r.PERIODO_ = rt::upper(r.RGTR->DIA.clip()) == "15" ? "1Q" : "2Q";
    trace(r, " DESC_CBTE2 RGT:MES " + r.RGTR->MES.str() + " LOC:MES_DES " + r.MES_DES +
                 " RGT:DIA " + r.RGTR->DIA.str() + " LOC:PERIODO_ " + r.PERIODO_ + " loc:Val_A " +
                 r.Val_A);
    if (payroll_voucher(r)) {
        set_value(r, d + " " + rt::clip(r.PERIODO_) + " " + rt::clip(r.MES_DES) + " " +
                         n04(r, MCN.ANO.str()));
    } else {
        set_value(r, d + " " + rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    }
    trace(r, " FIN DESC_CBTE2 loc:Val_A " + r.Val_A + " LOC:PERIODO_" + r.PERIODO_ +
                 " LOC:MES_DES " + r.MES_DES + " MCN:ANO " + MCN.ANO.str());
}

void DESC_CBTE3(ExportRun& r) {
    // Cleared first so that a line of another voucher type gives a blank instead of the previous
    // column's value. The month name must have been set earlier by DESC_CBTE1 or DESC_CBTE2.
    r.Val_A.clear();
    // The month name as the last month keyword left it.
    if (payroll_voucher(r)) set_value(r, " " + rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    trace(r, " FIN DESC_CBTE2 loc:Val_A " + r.Val_A + " LOC:PERIODO_" + r.PERIODO_ +
                 " LOC:MES_DES " + r.MES_DES + " MCN:ANO " + MCN.ANO.str());
}

}  // namespace DEMLA::policy::alpha
