// The active contributors' PILA file: the header record, the detail lines of the builder,
// the totals records, the header's count and payroll total, and the lines written into a
// temporary file put in place of the old one only when every line was written; a return
// of more detail lines than one file holds goes in several files, each a whole return.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/contributor_type.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/ctr.h"
#include "data/tables/dct.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/mua.h"
#include "data/tables/muar.h"
#include "data/tables/pais.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/tosk4.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/fixed_numbers.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace TOSK4 {

namespace {

// The file's declarations: the header and totals clipped, the detail lines at full width.
const rt::TextFileDeclaration PLANW{693, rt::Clip::On};
// WRITE_FILE sends detail lines through this one unless Res2012 is "N"; with clipping off, the
// trailing blanks that fill a line to 693 stay in the file.
const rt::TextFileDeclaration PLANW1{693, rt::Clip::Off};
// The narrower twin for Res2012 "N", where a detail line ends at position 686.
const rt::TextFileDeclaration PLANW2{686, rt::Clip::Off};

// One builder for the whole process, made empty on the first call. While it is empty,
// GENERA_PLANO_NW hands each row to VERREGISTROTIPO2 instead.
PilaDetailBuilder& detail_builder() {
    static PilaDetailBuilder b;
    return b;
}

// Every fixed-width field passes through here or through a helper of exact width. The records are
// later read back by position, so a field of the wrong width would shift all that follow it.
std::string fld(std::string_view text, std::size_t width) {
    return rt::fit_fixed(text, width);
}
std::string zeros(std::size_t width) {
    return std::string(width, '0');
}
std::string blanks(std::size_t width) {
    return std::string(width, ' ');
}
// Strips leading blanks only, not tabs. Text that is all blanks comes back empty, and fld then
// pads it to a blank field.
std::string ltrim_flatfile_writer(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}
// A whole number zero-filled to `width` digits, rounded to whole units.
std::string digits(double v, std::size_t width) {
    // The width becomes part of the picture: digits(7, 5) formats with "@N05" and gives "00007".
    return rt::format_number(v, "@N0" + std::to_string(width));
}
std::string two(long v) {
    return rt::format_number(static_cast<double>(v), "@N02");
}

// The detail sequence has five digits.
constexpr long kDetailsPerFile = 99999;
// A reference to the one limit shared by the process, so the setter below assigns through it.
long& details_limit() {
    static long limit = kDetailsPerFile;
    return limit;
}

}  // namespace

long pila_details_per_file() {
    return details_limit();
}
// Zero or a negative limit restores the 99999 default. A low limit makes a small return split into
// several files.
void set_pila_details_per_file(long limit) {
    details_limit() = limit > 0 ? limit : kDetailsPerFile;
}

// The label goes before the extension: "/out/pila.txt" as part 2 of 3 becomes
// "/out/pila-parte2de3.txt". Without an extension it goes at the end. A dot in a folder name is
// not taken for one, because the dot must come after the first character of the file name:
// "/a.b/pila" becomes "/a.b/pila-parte1de2".
std::string pila_part_name(const std::string& file, int part, int parts) {
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    // A dot that begins the name is no extension.
    const std::size_t first = slash == std::string::npos ? 0 : slash + 1;
    const bool extension = dot != std::string::npos && dot > first;
    const std::string label = "-parte" + std::to_string(part) + "de" + std::to_string(parts);
    return extension ? file.substr(0, dot) + label + file.substr(dot) : file + label;
}

void set_detail_builder(PilaDetailBuilder builder) {
    detail_builder() = std::move(builder);
}

// Builds the header in T1NW and queues it as the first entry of QPLANONW. T1NW stays filled
// afterwards because the totals records take the administrator's code from it, so this must run
// before them. The employee count and the payroll are left blank here and filled by COMPLETE_FILE.
void Winexpmua17::TIPO1NW() {
    const bool asis = PlanillaAsis.clip() == "S";
    const std::string type = rt::upper(TIPO_PLANILLA.clip());
    std::string letter = "E";
    // A type outside this list keeps "E". The contributor test below comes last and wins: type "N"
    // with TIPAPORT "7" gives "T".
    for (const char* l : {"Y", "K", "N", "A", "J"}) {
        if (type == l) letter = l;
    }
    if (TIPAPORT.clip() == "7") letter = "T";
    debug(" T1NW:NUM_IDENTIFICA " + fld(ltrim_flatfile_writer(NIT_ENC.str()), 16) +
          " LOC:NIT_ENC " + NIT_ENC.str() + " LOC:OPERADOR " + OPERADOR.str());
    // The operator's fields: form number, filing number and payment date.
    const std::string op = rt::upper(OPERADOR.clip());
    std::string form = zeros(10), filing = zeros(10), paid = zeros(10);
    // Operators 2, 6 and 8 get three blank fields. Operator 4 gets the same, but with today's date
    // as payment date when MnjFechPago is "S". Any other operator keeps zeros, except that
    // contributor type 7 blanks the form number and the payment date and leaves the filing number
    // in zeros.
    if (op == "2" || op == "6" || op == "8") {
        form = filing = paid = blanks(10);
    } else if (op == "4") {
        form = filing = paid = blanks(10);
        if (rt::upper(MnjFechPago.clip()) == "S") {
            const rt::Date d = rt::today();
            paid = std::to_string(rt::year_of(d)) + "-" + two(rt::month_of(d)) + "-" +
                   two(rt::day_of(d));
        }
    } else if (TIPAPORT.clip() == "7") {
        form = blanks(10);
        paid = blanks(10);
    }
    // Planilla "E" corrects no earlier planilla: no planilla number.
    if (letter == "E") form = blanks(10);
    std::string correction_date = blanks(10);
    // A correction names the planilla it corrects and its payment date, replacing whatever the
    // operator rules chose for the form number. FECHAPAGO is cut by position, year, month, day:
    // "20240305" becomes "2024-03-05".
    if (type == "N") {
        form = fld(rt::first_chars(PLANILLA.str(), 10), 10);
        const std::string date = FECHAPAGO.str();
        correction_date = rt::format_number(rt::to_number(rt::sub(date, 1, 4)), "@N04") + "-" +
                          two(rt::to_long(rt::sub(date, 5, 2))) + "-" +
                          two(rt::to_long(rt::sub(date, 7, 2)));
    }
    const std::string presentation = rt::upper(PRESENTACION.clip());
    // Any other presentation, a blank one included, counts as "U", and only "S" fills the branch
    // fields below.
    const std::string form_letter = presentation == "SUCURSAL"      ? "S"
                                    : presentation == "CONSOLIDADO" ? "C"
                                                                    : "U";
    // Both stay blank when the presentation is not by branch or when the branch has no row in SUC.
    std::string branch_code = blanks(10), branch_name = blanks(40);
    if (form_letter == "S") {
        rt::OpenedHere suc(SUC);
        SUC.clear();
        SUC.SUCURSAL = rt::upper(SUCURSAL_.clip());
        if (SUC.get(SUC.SUCLLAVE)) {
            branch_code = fld(ltrim_flatfile_writer(SUC.COD_PILA.str()), 10);
            branch_name = fld(ltrim_flatfile_writer(SUC.NOMBRE_PILA.str()), 40);
        }
    }
    // Stays empty, and so six blanks in the header, when ESS has no such row. GENERA_PLANO_NW
    // refuses the run for that case before it calls this method.
    std::string arl;
    {
        rt::OpenedHere ess(ESS);
        ESS.clear();
        ESS.EMP_SS = ARP_ENC.clip();
        if (ESS.get(ESS.ESSLLAVE)) arl = ESS.CODIGO.str();
    }
    // Type "Y" takes the pension period from the MUA record's health period, all other types from
    // PER_PENSION.
    const std::string pension = type == "Y" ? MUA.PER_SALUD.clip() : PER_PENSION.clip();
    std::string contributor = two(rt::to_long(TIPAPORT.clip()));
    debug(" T1NW:TIPO_APORTANTE " + contributor + " LOC:TIPAPORT " + TIPAPORT.str() +
          " TOSK4:APORTANTES " + APORTANTES.str());
    // A filled APORTANTES replaces the code made from TIPAPORT, which is padded to two digits ("1"
    // gives "01"); the replacement is only trimmed and fitted, not zero-filled.
    if (!APORTANTES.blank()) contributor = fld(ltrim_flatfile_writer(APORTANTES.clip()), 2);
    debug(" T1NW:TIPO_APORTANTE " + contributor);
    // The record is 359 characters long, and other code depends on its positions: the risk
    // administrator's code is at 299-304, the blanks(5) at 339-343 take the employee count, the
    // blanks(12) at 344-355 take the payroll, and the contributor type with the closing "86" or
    // "00" is at 356-359. A changed width here needs the same change in ARL_ADMINISTRADOR,
    // TOTALES_NW, TOTALES_N2, COMPLETE_FILE and WRITE_FILE.
    T1NW = "01" + std::string(asis ? "10001" : "00001") + fld(rt::trim(EMPRESA_ENC.str()), 200) +
           "NI" + fld(ltrim_flatfile_writer(NIT_ENC.str()), 16) + fld(DV_ENC.str(), 1) + letter +
           form + correction_date + form_letter + branch_code + branch_name + fld(arl, 6) +
           fld(rt::period_text(pension), 7) + fld(rt::period_text(PER_SALUD.clip()), 7) + filing +
           paid + blanks(5) + blanks(12) + contributor + (asis ? "86" : "00");
    QPLANONW.buffer = PilaLineEntry{};
    // Queue entries are padded to 693 whatever their record type; WRITE_FILE cuts the header back
    // to its 359 characters.
    QPLANONW.buffer.LINEA = fld(T1NW, 693);
    QPLANONW.add();
    debug(" ADICIONANDO MUA REGISTRO 01 ");
    // GENERA_PLANO_NW sets this to zero before the call and stops the run if it is still zero
    // after it.
    ++HEADER_COUNT;
}

// Finds the identification and check digit of the administrator whose code is in the header, so
// T1NW must already be built. On false nothing has been assigned to nit or dv, and the failure has
// been traced and counted; the callers then leave out the risk record and the file goes on without
// it.
bool Winexpmua17::ARL_ADMINISTRADOR(std::string& nit, std::string& dv) {
    const std::string code = rt::clip(rt::sub(T1NW, 299, 6));
    FILTRADO =
        " SELECT ESS.EMP_SS,ESS.IDEN_ADM,ESS.DV FROM ESS  WHERE  ESS.CODIGO = " + FNSQLFMT(code);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(FILTRADO)) {
        trace(" ERROR AL CONSULTAR LOS TOTALES DE LOS TIPO 05 EN ARCHIVO MUA - REVUSE " +
              rt::driver_message() + " " + rt::clip(FILTRADO));
        rt::count_failure();
        return false;
    }
    debug(" FILTRADO MUA BUSCAR TOTALES TIPO 05 " + rt::clip(FILTRADO) + " T1NW:COD_ARP " +
          rt::sub(T1NW, 299, 6) + " LOC:DEDUC_ARL " + rt::num_text(DEDUC_ARL));
    if (!WDUM.next()) {
        // A risk administrator without its entity: said, and counted.
        trace(" No se encontro la ARL " + code +
              " en ESS: el archivo queda sin su registro de "
              "totales de riesgos");
        problem("La administradora de riesgos laborales de código «" + code +
                "» no está entre las administradoras: el archivo no lleva sus totales de riesgos; "
                "corrija el código de la administradora");
        rt::count_failure();
        return false;
    }
    // WDUM gives the columns by their place in the SELECT: C2 is IDEN_ADM and C3 is DV. Reordering
    // the column list changes what is read here.
    nit = WDUM.C2.str();
    dv = WDUM.C3.str();
    return true;
}

// Queues one "04" record for each health administrator in QEPS and then one "05" record for the
// risk administrator. In the "04" records every amount is zero; they carry only the code,
// identification and check digit.
void Winexpmua17::TOTALES_NW() {
    TOTAL_SEQ = 0;
    for (const PilaEpsEntry& e : QEPS.entries()) {
        // An entry without a code is skipped before the counter moves, so the sequence numbers
        // stay consecutive.
        if (e.COD_EPS_ACTUAL.blank()) continue;
        ++TOTAL_SEQ;
        const std::string rec =
            "04" + digits(static_cast<double>(TOTAL_SEQ), 5) + fld(e.COD_EPS_ACTUAL.str(), 6) +
            fld(ltrim_flatfile_writer(e.IDEN_ADM.str()), 16) + fld(e.DV.str(), 1) + zeros(10) +
            zeros(10) + blanks(15) + zeros(10) + blanks(15) + zeros(10) + zeros(10) + zeros(4) +
            zeros(10) + zeros(10) + zeros(10) + zeros(10) + zeros(10) + zeros(10) + zeros(10) +
            zeros(10) + zeros(10) + zeros(10) + zeros(10) + zeros(6);
        QPLANONW.buffer = PilaLineEntry{};
        QPLANONW.buffer.LINEA = fld(rec, 693);
        QPLANONW.add();
        debug(" ADD REGISTRO 04 EPS " + e.COD_EPS_ACTUAL.clip());
    }
    // The "05" record has its own sequence, again from 1.
    TOTAL_SEQ = 0;
    std::string nit, dv;
    if (!ARL_ADMINISTRADOR(nit, dv)) return;
    ++TOTAL_SEQ;
    const std::string auth =
        AUTORIZACION.blank() ? blanks(15) : fld(rt::first_chars(AUTORIZACION.clip(), 15), 15);
    // The only amount that can differ from zero is DEDUC_ARL; a zero or negative value is written
    // as ten zeros. The administrator's code comes from the header, so both records agree.
    const std::string rec =
        "05" + digits(static_cast<double>(TOTAL_SEQ), 5) + fld(rt::clip(rt::sub(T1NW, 299, 6)), 6) +
        fld(ltrim_flatfile_writer(nit), 16) + fld(dv, 1) + zeros(10) + auth +
        (DEDUC_ARL > 0 ? rt::last_digits(DEDUC_ARL, 10) : zeros(10)) + zeros(10) + zeros(10) +
        zeros(4) + zeros(10) + zeros(10) + zeros(10) + zeros(10) + zeros(10) + zeros(10) + zeros(6);
    QPLANONW.buffer = PilaLineEntry{};
    QPLANONW.buffer.LINEA = fld(rec, 693);
    QPLANONW.add();
    debug(" ADD REGISTRO 05 ARP " + rt::clip(rt::sub(T1NW, 299, 6)));
}

// The alternative to TOTALES_NW: it writes only the risk record, as type "06" with mostly wider
// amounts (13 digits for DEDUC_ARL instead of 10), and does not read QEPS.
void Winexpmua17::TOTALES_N2() {
    TOTAL_SEQ = 0;
    std::string nit, dv;
    if (!ARL_ADMINISTRADOR(nit, dv)) return;
    ++TOTAL_SEQ;
    const std::string auth =
        AUTORIZACION.blank() ? blanks(15) : fld(rt::first_chars(AUTORIZACION.clip(), 15), 15);
    const std::string rec =
        "06" + digits(static_cast<double>(TOTAL_SEQ), 5) + fld(rt::clip(rt::sub(T1NW, 299, 6)), 6) +
        fld(ltrim_flatfile_writer(nit), 16) + fld(dv, 1) + zeros(13) + auth +
        (DEDUC_ARL > 0 ? rt::last_digits(DEDUC_ARL, 13) : zeros(13)) + zeros(13) + zeros(13) +
        zeros(4) + zeros(11) + zeros(13) + zeros(10) + zeros(11) + zeros(13) + zeros(11) + zeros(8);
    QPLANONW.buffer = PilaLineEntry{};
    QPLANONW.buffer.LINEA = fld(rec, 693);
    QPLANONW.add();
    debug(" ADD REGISTRO 06 ARP " + rt::clip(rt::sub(T1NW, 299, 6)));
}

// Runs the whole generation: opens a temporary, checks the risk administrator, queues the header,
// queues the detail lines row by row, and then either completes and writes one file or passes the
// queue to GENERA_PARTES. Nothing but the queue is filled until all rows have passed, so a fault
// in any row refuses the file before a line is written. Each early exit discards the temporary,
// which leaves the earlier file as it was.
void Winexpmua17::GENERA_PLANO_NW() {
    GLO.TREG = 0;
    VAR.DESCRIP = "Generando Archivo Plano";
    DETAIL_SEQ = 0;
    const std::string file = VAR.ARHC.clip();
    // Written where the window's driver keeps a file for the person, then handed to it.
    const std::string path = rt::person_file(file);
    // The lines go to a file beside the old one, which stays until they are all written.
    rt::TextFile& planw = rt::thread_text_file(PLANW);
    const bool made = TEMP.open(path);
    TEMP_FILE = TEMP.temporary();
    planw.set_name(TEMP_FILE);
    // The tests stop at the first failure, so `made` tells where the message must come from: TEMP
    // when the temporary was not opened, the runtime when creating or opening the text file
    // failed.
    if (!made || !planw.create() || !planw.open()) {
        const std::string why = made ? rt::error_text() : TEMP.error();
        pila_outcome().ended = "no se pudo crear el archivo plano: " + why;
        fail("Error al tratar de crear el archivo plano: |" + why, "Error",
             "Error al tratar de crear el archivo plano: " + why + " Error ");
        TEMP.discard();
        return;
    }
    // Closes the text file before its temporary is discarded, then reports. It does not leave the
    // method: each call must be followed by a return.
    const auto give_up = [&](const std::string& text, const std::string& caption,
                             const std::string& web_text) {
        planw.close();
        TEMP.discard();
        fail(text, caption, web_text);
    };
    // The queue must be empty here, because the header has to be entry 0: the part positions and
    // GENERA_PARTES count on it.
    QPLANONW.free();
    HEADER_COUNT = 0;
    {
        rt::OpenedHere ess(ESS);
        ESS.clear();
        ESS.EMP_SS = ARP_ENC.clip();
        // Checked before the header is built, since the header and the risk totals both carry this
        // code; a row with a blank code is refused like a missing one.
        if (!ESS.get(ESS.ESSLLAVE) || ESS.CODIGO.blank()) {
            const std::string t =
                "Error CODIGO DEL LA ARL No encontrado , para LOC:ARP_ENC " + ARP_ENC.str();
            pila_outcome().ended =
                "la administradora de riesgos laborales «" + ARP_ENC.clip() + "» de la sucursal " +
                SUCURSAL_.clip() +
                " no está entre las administradoras o no tiene código: corrija la de la sucursal "
                "o dé su código a la administradora";
            give_up(t, " Atención revise Proceso No continuado",
                    t + " Atención revise Proceso No continuado");
            return;
        }
    }
    TIPO1NW();
    if (HEADER_COUNT <= 0) {
        give_up("No se encontró encabezado", "Atención Revise Proceso No continuado",
                "No se encontró encabezado Atención Revise Proceso No continuado");
        return;
    }
    trace(" **RECORDS(QMUA) " + std::to_string(QMUA.records()));
    // The tables the detail builder reads.
    rt::OpenedHere emp(EMP), dct(DCT), ciu(CIU), dep(DEP), pais(PAIS), ctr(CTR), muar(MUAR),
        wdum(WDUM);
    // A count left over from an earlier run would refuse this file after the loop.
    DETAIL_FAULTS = 0;
    DOC_CODES.clear();
    PLACES.clear();
    // A contributor type the period is outside of: the operator would refuse the employee's
    // lines, the file is not written.
    const rt::Date period_day = rt::make_date(static_cast<long>(rt::to_number(VAR.MES_M.str())), 1,
                                              static_cast<long>(rt::to_number(VAR.ANO_A.str())));
    // Employees already reported. An employee may have several rows, and the insertion below
    // succeeds only for the first, so each is told and counted once.
    std::set<std::string> out_of_force;
    // Where each file's detail lines begin in QPLANONW (from 0, the header first), and the
    // health administrators of its lines. An employee's lines all go in one file: a new one
    // begins before an employee whose lines (one at most per return line) would pass the limit.
    const long limit = pila_details_per_file();
    // The first part starts at 1, as the queue holds just the header. This vector and part_eps
    // grow together, and GENERA_PARTES reads them with the same index.
    std::vector<std::size_t> part_starts{QPLANONW.entries().size()};
    std::vector<std::set<std::string>> part_eps(1);
    const std::vector<PilaMuaEntry>& rows = QMUA.entries();
    // On a server the correction rows go together, as many a statement as one takes.
    rt::HeldRows held_corrections(MUAR);
    // HELD_MUAR points at a local object. Release clears it on every way out, a return or an
    // exception, and being declared after held_corrections it is destroyed first, so the pointer
    // never outlives what it points to.
    HELD_MUAR = &held_corrections;
    struct Release {
        rt::HeldRows*& held;
        ~Release() { held = nullptr; }
    } release{HELD_MUAR};
    for (long i = 1; i <= QMUA.records(); ++i) {
        event_pass();
        const auto at = static_cast<std::size_t>(i - 1);
        // On the first row of an employee, looks ahead to the end of that employee's rows. This
        // works only while the rows of one employee are adjacent in QMUA; scattered rows would be
        // taken as separate groups and could land in different files.
        if (at == 0 || rows[at].EMPLEADO.str() != rows[at - 1].EMPLEADO.str()) {
            std::size_t end = at + 1;
            while (end < rows.size() && rows[end].EMPLEADO.str() == rows[at].EMPLEADO.str()) ++end;
            // Such an employee fits in no file. The fault refuses the return after the loop, while
            // the loop goes on so that the other rows' problems are told in the same run.
            if (static_cast<long>(end - at) > limit) {
                trace(" EMPLEADO " + rows[at].EMPLEADO.clip() + " CON " + std::to_string(end - at) +
                      " LINEAS: mas de las " + std::to_string(limit) + " que caben en un archivo");
                problem(employee_words(rows[at].EMPLEADO.clip()) + ": tiene " +
                        std::to_string(end - at) + " líneas en la planilla, más de las " +
                        std::to_string(limit) + " que caben en un archivo PILA");
                rt::count_failure();
                ++DETAIL_FAULTS;
            }
            // With a limit of 99999, 99998 lines already queued and an employee of 3 rows, 100001
            // passes the limit and a new part starts at the current end of the queue. The test for
            // lines already queued prevents a part without details. The sequence restarts because
            // every file numbers its own lines.
            if (DETAIL_SEQ > 0 && DETAIL_SEQ + static_cast<long>(end - at) > limit) {
                part_starts.push_back(QPLANONW.entries().size());
                part_eps.emplace_back();
                DETAIL_SEQ = 0;
            }
        }
        // The queue counts from 1, the vector `rows` from 0. The unpacked MUA record is what the
        // rest of this pass reads.
        QMUA.get(i);
        mua_rows.unpack(QMUA.buffer.MUA, MUA);
        // Collected for every row, whether or not it gives a detail line; GENERA_PARTES uses the
        // set to choose the administrators of each file.
        part_eps.back().insert(MUA.COD_EPS_ACTUAL.clip());
        if (const std::string why =
                contributions::contributor_type_out_of_force(MUA.TIPO_COTIZANTE.str(), period_day);
            !why.empty() && out_of_force.insert(MUA.EMPLEADO.clip()).second) {
            trace(" TIPO DE COTIZANTE FUERA DE VIGENCIA EMPLEADO " + MUA.EMPLEADO.clip() + ": " +
                  why + "; el operador rechazaria sus lineas");
            problem(employee_words(MUA.EMPLEADO.clip()) + ": " + why +
                    "; el operador rechazaría sus líneas: corrija su tipo de cotizante y genere "
                    "de nuevo la planilla integrada");
            rt::count_failure();
            ++DETAIL_FAULTS;
        }
        // With an employee code given, the detailed trace is switched on for that employee's rows
        // and off for the others; with none, DEBUG keeps its value.
        if (!ExpMUADebugE.blank()) {
            DEBUG = rt::upper(MUA.EMPLEADO.clip()) == rt::upper(ExpMUADebugE.clip()) ? 1 : 0;
        }
        debug(" INICIA MUA:TIPO_REG " + MUA.TIPO_REG.str() + " EMPLEADO " + MUA.EMPLEADO.str());
        // An installed builder may return no line, one or several for the row, and each returned
        // line takes a number of the sequence.
        if (detail_builder()) {
            for (const PilaDetailLine& d : detail_builder()()) {
                ++DETAIL_SEQ;
                QPLANONW.buffer = PilaLineEntry{};
                QPLANONW.buffer.LINEA = fld(d.line, 693);
                QPLANONW.buffer.DOCTO_IDENT = d.document;
                QPLANONW.add();
            }
        } else {
            VERREGISTROTIPO2();
        }
        // Runs from 0 to 100 and starts over, so it is not the number of rows handled.
        if (++GLO.TREG > 100) GLO.TREG = 0;
    }
    // Sends what is still held after the last row. It comes ahead of the decision on the file, so
    // these rows go out even when the file is then refused.
    held_corrections.send();
    // A value that did not fit its field or a correction row not added fails the file.
    if (DETAIL_FAULTS > 0) {
        end_with_faults();
        give_up(faults_notice(), "Error",
                " ARCHIVO PLANO NO ESCRITO: " + std::to_string(DETAIL_FAULTS) +
                    " valores o filas de corrección fallaron en los detalles");
        return;
    }
    // The temporary opened at the start is for a single file. It is dropped here because
    // GENERA_PARTES opens one of its own for each part and points the same text file at it.
    if (part_starts.size() > 1) {
        planw.close();
        TEMP.discard();
        GENERA_PARTES(part_starts, part_eps, file);
        return;
    }
    // On false the text file is already closed and the reason reported, so only the temporary is
    // left to discard.
    if (!COMPLETE_FILE()) {
        TEMP.discard();
        return;
    }
    pila_outcome().employees = TOTAL_EMP;
    // Passes through the same 12-digit text as the header, so the outcome reports the rounded
    // figure that the file carries.
    pila_outcome().payroll = rt::to_number(digits(TOTAL_NOMINA, 12));
    planw.close();
    // WRITE_FILE appends the header without opening the file first, so it must be open on entry.
    planw.open();
    trace(" --VACIAR PLANO RECORDS(QPLANONW) " + std::to_string(QPLANONW.records()) +
          " TOSK4:ExpMUADebug " + std::to_string(DEBUG) + " LOC:OPERADOR " + OPERADOR.str());
    // WRITE_FILE only appends to this list; entries of an earlier run would otherwise stay in
    // front.
    pila_outcome().lines.clear();
    const bool complete = WRITE_FILE();
    trace(" FIN CREACION PLANO ");
    QPLANONW.free();
    PUT_IN_PLACE(complete, file, path);
}

// The last step for a single file: the temporary replaces the old file only when every line was
// written. The run is marked as ended well after the replacement and not before, and handing the
// file over comes last, so a file that could not be handed over still exists under `path`.
void Winexpmua17::PUT_IN_PLACE(bool complete, const std::string& file, const std::string& path) {
    if (!complete) {
        TEMP.discard();
        fail("El archivo plano " + file +
                 " quedó incompleto y no se escribió; el anterior se conserva",
             "Error",
             " ARCHIVO PLANO INCOMPLETO " + file + ": no se escribio; el anterior se conserva");
        return;
    }
    if (!TEMP.commit()) {
        fail("No se pudo poner el archivo plano en su lugar: " + TEMP.error(), "Error",
             " No se pudo poner el archivo plano en su lugar: " + TEMP.error());
        return;
    }
    end_run(true);
    pila_outcome().file = path;
    // A file its driver could not take is told and counted as it is handed.
    pila_outcome().written = rt::hand_file(path, "Archivo plano");
    if (!pila_outcome().written)
        pila_outcome().ended = "el archivo plano " + file + " se escribió pero no se entregó";
}

// Finishes the queue for one file, either the whole return or one part: appends the totals
// records, counts employees and payroll from the detail lines, and puts both into the header. It
// must run once for each filled queue and before WRITE_FILE. On false it has closed the text file
// and reported; discarding the temporary is left to the caller.
bool Winexpmua17::COMPLETE_FILE() {
    rt::TextFile& planw = rt::thread_text_file(PLANW);
    const std::string op = rt::upper(OPERADOR.clip());
    // "S" gives the "04" and "05" records, but only for operator 6; "A" gives the "06" record for
    // any operator; any other value adds no totals.
    if (GeneraReg3.clip() == "S" && op == "6") {
        TOTALES_NW();
    } else if (GeneraReg3.clip() == "A") {
        TOTALES_N2();
    }
    trace(" DESPUES DE RECORRER MUA RECORDS(QPLANONW) " + std::to_string(QPLANONW.records()));
    if (QPLANONW.records() == 0) {
        planw.close();
        fail("No se GENERARON REGISTROS", "ATENCION", "No se GENERARON REGISTROS ATENCION");
        return false;
    }
    // The employees and the payroll of the detail lines: consecutive lines of one document
    // count once, a dependant's line with additional capitation not at all.
    TOTAL_NOMINA = 0;
    TOTAL_EMP = 0;
    EMPLEADO_.clear();
    // Reads the figures back from the finished text: the document at 10-25, the payroll amount at
    // 229-237 and the additional capitation at 324-332. The detail layout and these positions must
    // change together.
    for (const PilaLineEntry& e : QPLANONW.entries()) {
        const std::string& l = e.LINEA;
        const std::string kind = rt::sub(l, 1, 2), document = rt::sub(l, 10, 16),
                          upc = rt::sub(l, 324, 9);
        // Each line of the file again in the trace: a developer's reading, with the switch.
        if (DEBUG) {
            trace(" LOC:TIPO_PLANILLA " + TIPO_PLANILLA.str() + " T2NW:VTE " + rt::sub(l, 144, 1) +
                  " T2NW:TIPO_REG_DETALLE " + kind + " LOC:EMPLEADO " + EMPLEADO_ +
                  " T2NW:NUM_DOCUMENTO " + document + " T2NW:VLR_UPC_ADICIONAL " + upc);
            trace(" LINEA " + l);
        }
        if (kind != "02") continue;
        // Added for every detail line, also those that do not count an employee: two successive
        // lines of one document with 1000000 and 500000 give one employee and 1500000.
        TOTAL_NOMINA += rt::to_number(rt::sub(l, 229, 9));
        // A line with additional capitation leaves EMPLEADO_ as it was, so the same document right
        // after it is not counted a second time.
        if (rt::clip(EMPLEADO_) != rt::clip(document) && rt::to_number(upc) == 0) {
            ++TOTAL_EMP;
            EMPLEADO_ = rt::clip(document);
        }
    }
    trace(" TOTAL__EMP# " + std::to_string(TOTAL_EMP) + " IBCSCCF$ " + rt::num_text(TOTAL_NOMINA));
    // A queue with only a header and totals, or whose detail lines all carry additional
    // capitation, makes no file.
    if (TOTAL_EMP == 0) {
        if (!WEB) {
            rt::notice("No HAY REGISTROS TIPO 02 PLANO NW", "ATENCION", rt::Icon::Exclamation);
            trace("No HAY REGISTROS TIPO 02  ATENCION");
        } else {
            trace("No HAY REGISTROS TIPO 02  PLANO NW ATENCION");
        }
        planw.close();
        rt::count_failure();
        pila_outcome().ended =
            "ninguna línea de la planilla dio una línea de detalle de un empleado: revise la "
            "selección y genere de nuevo la planilla integrada";
        return false;
    }
    // The header's count and total, known now.
    trace(" ACTUALIZAR REGISTRO 01 RECORDS(QPLANONW) " + std::to_string(QPLANONW.records()));
    // Keeps positions 1-338 and 356-359 and replaces the 17 between them: 12 employees and a
    // payroll of 15600000 give "00012" followed by "000015600000".
    if (QPLANONW.get_first([](const PilaLineEntry& e) { return rt::sub(e.LINEA, 1, 2) == "01"; })) {
        QPLANONW.buffer.LINEA =
            fld(rt::sub(QPLANONW.buffer.LINEA, 1, 338) + digits(static_cast<double>(TOTAL_EMP), 5) +
                    digits(TOTAL_NOMINA, 12) + rt::sub(QPLANONW.buffer.LINEA, 356, 4),
                693);
        // Ends the run with an exception, so a header still without its totals is not written.
        if (!QPLANONW.put()) throw rt::Halt(rt::error_text());
    }
    return true;
}

// Writes one complete file for each part. It reuses the members COMPLETE_FILE and WRITE_FILE work
// on, loading QPLANONW, QEPS, DEDUC_ARL and AUTORIZACION with the part's share and restoring the
// last three afterwards. Files are put in place only after every part is written, so a failure
// while writing leaves all the earlier files untouched.
void Winexpmua17::GENERA_PARTES(const std::vector<std::size_t>& starts,
                                const std::vector<std::set<std::string>>& eps,
                                const std::string& file) {
    rt::TextFile& planw = rt::thread_text_file(PLANW);
    const int parts = static_cast<int>(starts.size());
    trace(" PLANO EN " + std::to_string(parts) + " ARCHIVOS: mas de " +
          std::to_string(pila_details_per_file()) + " lineas de detalle");
    // Takes the lines over without copying them; QPLANONW is emptied and refilled for each part
    // from here on.
    rt::Queue<PilaLineEntry> all = std::move(QPLANONW);
    const rt::Queue<PilaEpsEntry> all_eps = QEPS;
    const double deductions = DEDUC_ARL;
    const std::string authorisation = AUTORIZACION.str();
    // Every part is written into its own temporary; they are put in place only when all are
    // whole, and removed otherwise as they go.
    std::vector<std::unique_ptr<rt::ReplacementFile>> temps;
    std::vector<PilaFilePart> written;
    pila_outcome().lines.clear();
    long employees = 0;
    double payroll = 0;
    bool whole = true;
    for (int p = 0; p < parts && whole; ++p) {
        const std::string name = pila_part_name(file, p + 1, parts);
        PilaFilePart part;
        part.file = rt::person_file(name);
        auto temp = std::make_unique<rt::ReplacementFile>();
        const bool made = temp->open(part.file);
        TEMP_FILE = temp->temporary();
        planw.set_name(TEMP_FILE);
        if (!made || !planw.create() || !planw.open()) {
            const std::string why = made ? rt::error_text() : temp->error();
            planw.close();
            fail("Error al tratar de crear el archivo plano " + name + ": |" + why, "Error",
                 "Error al tratar de crear el archivo plano " + name + ": " + why + " Error ");
            whole = false;
            break;
        }
        // The part's own header, detail lines and administrators; the risk administrator's
        // incapacity deductions and authorisation go once, in the first part.
        QPLANONW.free();
        // Copied, not moved, because every part needs it. COMPLETE_FILE fills the copy, so the one
        // in `all` keeps its blank count and payroll for the next part.
        QPLANONW.buffer = all.entries().front();
        QPLANONW.add();
        // A part ends where the next begins, and the last at the end of the queue. With starts 1
        // and 99998 and 150001 entries, the first takes 1 to 99997 and the second 99998 to 150000:
        // 99997 and 50003 details.
        const std::size_t end = p + 1 < parts ? starts[p + 1] : all.entries().size();
        for (std::size_t k = starts[p]; k < end; ++k) {
            // Each detail line belongs to exactly one part, so it can be moved out. entry() counts
            // from 1, hence the added one.
            QPLANONW.buffer = std::move(all.entry(static_cast<long>(k) + 1));
            QPLANONW.add();
        }
        part.details = static_cast<long>(end - starts[p]);
        QEPS.free();
        for (const PilaEpsEntry& e : all_eps.entries()) {
            // Filtered from the saved copy, in its order, so each file's "04" records name only
            // administrators found in that part's rows.
            if (eps[p].count(e.COD_EPS_ACTUAL.clip()) > 0) {
                QEPS.buffer = e;
                QEPS.add();
            }
        }
        // Repeating them in later parts would declare the same deduction more than once.
        if (p > 0) {
            DEDUC_ARL = 0;
            AUTORIZACION = "";
        }
        if (!COMPLETE_FILE()) {
            whole = false;
            break;
        }
        part.employees = TOTAL_EMP;
        part.payroll = rt::to_number(digits(TOTAL_NOMINA, 12));
        planw.close();
        planw.open();
        trace(" --VACIAR PLANO " + name + " RECORDS(QPLANONW) " +
              std::to_string(QPLANONW.records()) + " TOSK4:ExpMUADebug " + std::to_string(DEBUG) +
              " LOC:OPERADOR " + OPERADOR.str());
        // The list of lines runs on over all parts; the difference from this size is the part's
        // own line count, header and totals included.
        const std::size_t before = pila_outcome().lines.size();
        if (!WRITE_FILE()) {
            fail("El archivo plano " + name +
                     " quedó incompleto y no se escribió ninguna de sus partes; los anteriores "
                     "se conservan",
                 "Error",
                 " ARCHIVO PLANO INCOMPLETO " + name +
                     ": no se escribio ninguna parte; los anteriores se conservan");
            whole = false;
            break;
        }
        part.lines = static_cast<long>(pila_outcome().lines.size() - before);
        employees += part.employees;
        payroll += part.payroll;
        // Keeps the temporary alive until it is committed; one that is not stored here goes away
        // at the end of the pass. `temps` and `written` grow together, so the same index names the
        // same part below.
        temps.push_back(std::move(temp));
        written.push_back(part);
    }
    // Failures in the loop break out of it instead of returning, so that these members are
    // restored in that case too.
    QEPS = all_eps;
    DEDUC_ARL = deductions;
    AUTORIZACION = authorisation;
    QPLANONW.free();
    trace(" FIN CREACION PLANO ");
    if (!whole) return;
    for (std::size_t k = 0; k < temps.size(); ++k) {
        if (!temps[k]->commit()) {
            fail("No se pudo poner el archivo plano " + written[k].file +
                     " en su lugar: " + temps[k]->error(),
                 "Error",
                 " No se pudo poner el archivo plano " + written[k].file +
                     " en su lugar: " + temps[k]->error());
            return;
        }
    }
    end_run(true);
    // A whole file of the same name from an earlier run is no longer this return.
    std::error_code ec;
    // Reached only once all parts are in place. The calls with an error code do not throw: a file
    // that is absent or cannot be removed just leaves earlier_removed unset and the run goes on.
    const std::string single = rt::person_file(file);
    if (std::filesystem::is_regular_file(single, ec) && std::filesystem::remove(single, ec)) {
        trace(" ARCHIVO ANTERIOR QUITADO " + single + ": la planilla va en " +
              std::to_string(parts) + " archivos");
        pila_outcome().earlier_removed = single;
    }
    pila_outcome().file = written.front().file;
    pila_outcome().parts = written;
    pila_outcome().employees = employees;
    pila_outcome().payroll = payroll;
    bool handed = true;
    // hand_file stands before the && so that each part is offered even after an earlier one was
    // not taken.
    for (const PilaFilePart& part : written)
        handed = rt::hand_file(part.file, "Archivo plano") && handed;
    pila_outcome().written = handed;
    if (!handed)
        pila_outcome().ended =
            "los archivos planos de " + file + " se escribieron pero no todos se entregaron";
}

// Writes the queue to TEMP_FILE, which the caller must have set, through three declarations of the
// same file. One is closed before another opens it, so that the lines land in the order of the
// queue. A line that fails is counted and the rest are still tried; the result is true only when
// none failed.
bool Winexpmua17::WRITE_FILE() {
    rt::TextFile& planw = rt::thread_text_file(PLANW);
    rt::TextFile& planw1 = rt::thread_text_file(PLANW1);
    rt::TextFile& planw2 = rt::thread_text_file(PLANW2);
    planw1.set_name(TEMP_FILE);
    planw2.set_name(TEMP_FILE);
    bool complete = true;
    const auto failed = [&](const std::string& which) {
        trace(" ERROR AL CREAR PLANO " + which + " (ADD) REVISE - " + rt::error_text() +
              " NOMBRE " + VAR.ARHC.clip());
        rt::count_failure();
        complete = false;
    };
    const std::vector<PilaLineEntry>& lines = QPLANONW.entries();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PilaLineEntry& e = lines[i];
        const std::string kind = rt::sub(e.LINEA, 1, 2);
        std::string written;
        if (kind == "01") {
            // The header's own length; the blanks that pad the queue entry to 693 are left out.
            written = rt::sub(e.LINEA, 1, 359);
            if (!planw.append(written)) failed("NW");
            if (DEBUG) trace("  TIPO 1 T1NW:TIPO_DE_REGISTRO 01 PLANW:LINEA " + written);
            planw.close();
        } else if (kind == "02") {
            if (DEBUG) {
                trace(" Tosk4:Res2012 " + Res2012.str() + " GLO:ANO_A & GLO:MES_M " +
                      rt::format_number(rt::to_number(VAR.ANO_A.str()), "@N04") +
                      two(rt::to_long(VAR.MES_M.str())));
            }
            // Any value but "N", a blank included, selects the full 693 characters; "N" selects
            // the first 686 and the declaration of that width.
            rt::TextFile& f = Res2012.clip() != "N" ? planw1 : planw2;
            written = Res2012.clip() != "N" ? e.LINEA : rt::sub(e.LINEA, 1, 686);
            // The declaration stays open for the run of detail lines written through it.
            if (!(f.is_open() || f.open()) || !f.append(written))
                failed(Res2012.clip() != "N" ? "NW1" : "NW2");
            if (DEBUG) {
                if (Res2012.clip() != "N") {
                    trace(" 3. Grabo PLANW1:Linea " + rt::clip(written));
                } else {
                    trace(" 2. Grabo QPLANW:LINEA " + rt::clip(written));
                }
                trace("  TIPO 2T2NW:TIPO_DE_REGISTRO 02 PLANW1:Linea " + written);
            }
            // Closes at the last detail line of a run, looking at the kind of the next entry, so
            // that the totals records can open the file through the other declaration.
            if (i + 1 == lines.size() || rt::sub(lines[i + 1].LINEA, 1, 2) != "02") f.close();
        } else {
            // Totals records lose their trailing blanks and are opened and closed one by one,
            // unlike the detail lines.
            written = rt::clip(rt::sub(e.LINEA, 1, 686));
            if (!planw.open() || !planw.append(written)) failed("NW (" + kind + ")");
            if (DEBUG)
                trace("  OTRO TIPO T4NW:TIPO_DE_REGISTRO " + kind + " PLANW:LINEA " + written);
            planw.close();
        }
        // Records the length as written, after cutting and clipping, in characters and not bytes.
        // A line whose append failed is listed as well, so the list alone does not tell that the
        // file is complete.
        pila_outcome().lines.emplace_back(kind, rt::char_count(written));
    }
    planw.close();
    return complete;
}

}  // namespace TOSK4
