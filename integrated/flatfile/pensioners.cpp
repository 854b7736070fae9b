// The pensioners' PILA file: a header of 285 characters and one detail of 519 per
// pensioner's return line, each with its correction row; written beside the old file and
// put in its place only when complete, as the active contributors' file.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/dct.h"
#include "data/tables/dee.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/muar.h"
#include "data/tables/pais.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/vgsd.h"
#include "data/tables/wdum.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/tosk4.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/fixed_numbers.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace TOSK4 {

namespace {

// The header clipped, the details at their full width.
const rt::TextFileDeclaration PLAPE{509, rt::Clip::On};
// Both declarations are given the same file name in GENERA_PLANO_PE. They differ in width and
// clipping, so header and details go through different objects into one file.
const rt::TextFileDeclaration PLAPE1{519, rt::Clip::Off};

// Drops leading blanks only; tabs and trailing blanks stay. Text that is all blanks, or empty,
// gives an empty string, because i stops at s.size().
std::string ltrim_pensioners(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}
// Clipped before raising to upper case, so option and code comparisons ignore both padding and
// letter case.
std::string up_pensioners(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// A person's surnames or names split at the first blank: the first (20 characters) and
// the rest (30).
void split(std::string_view text, std::string& first, std::string& second) {
    // "GARCIA LOPEZ" gives "GARCIA" and "LOPEZ"; "DE LA CRUZ" gives "DE" and "LA CRUZ", since only
    // the first blank divides. The rest is trimmed on the left again, so two blanks in a row do
    // not leave one at its head.
    const std::string s = rt::clip(text);
    const std::size_t b = s.find(' ');
    // A single word leaves the second part empty. It is cleared explicitly because the caller's
    // string may hold an earlier value.
    if (b == std::string::npos) {
        first = std::string(rt::first_chars(ltrim_pensioners(s), 20));
        second.clear();
        return;
    }
    first = std::string(rt::first_chars(ltrim_pensioners(s.substr(0, b)), 20));
    second = std::string(rt::first_chars(ltrim_pensioners(s.substr(b + 1)), 30));
}
// Reads year, month and day by position, as in "2024-03-15", and passes them to make_date as month
// 3, day 15, year 2024. The separators are not checked. Text under ten characters, such as a blank
// field, gives a default Date.
rt::Date date_of(std::string_view text) {
    const std::string t = rt::clip(text);
    if (t.size() < 10) return rt::Date{};
    return rt::make_date(static_cast<long>(rt::to_long(t.substr(5, 2))),
                         static_cast<long>(rt::to_long(t.substr(8, 2))),
                         static_cast<long>(rt::to_long(t.substr(0, 4))));
}

}  // namespace

// Runs in two passes. The first queues the header and details in QPLAPE, the second writes the
// queue to the temporary file. The header's count and total are known only after the last detail,
// so nothing is written until the queue is whole. Each early exit after the file opens closes it,
// discards the temporary and frees the queue.
void Winexpmua17::GENERA_PLANO_PE() {
    if (!VSY_FOUND) {
        fail("Parámetros de nomina no encontrados", "Error", "Parámetros de nomina no encontrados");
        return;
    }
    // The counters are members shared with the methods called below, so they restart here;
    // otherwise a second export in the same window would go on from the first one's numbers.
    GLO.TREG = 0;
    VAR.DESCRIP = "Generando Archivo Plano";
    DETAIL_SEQ = 0;
    DETAIL_FAULTS = 0;
    const std::string file = VAR.ARHC.clip();
    // Written where the window's driver keeps a file for the person, then handed to it.
    const std::string path = rt::person_file(file);
    rt::TextFile& plape = rt::thread_text_file(PLAPE);
    rt::TextFile& plape1 = rt::thread_text_file(PLAPE1);
    // The result is kept rather than tested at once, because the test below must tell a temporary
    // that could not be made from a text file that could not be created or opened.
    const bool made = TEMP.open(path);
    TEMP_FILE = TEMP.temporary();
    plape.set_name(TEMP_FILE);
    plape1.set_name(TEMP_FILE);
    if (!made || !plape.create() || !plape.open()) {
        // The reason is taken before fail() and discard() run, and from the object that failed:
        // TEMP when no temporary was made, the runtime otherwise.
        const std::string why = made ? rt::error_text() : TEMP.error();
        pila_outcome().ended = "no se pudo crear el archivo plano: " + why;
        fail("Error al tratar de crear el archivo plano: |" + why, "Error",
             "Error al tratar de crear el archivo plano: " + why + " Error ");
        TEMP.discard();
        return;
    }
    // Cleans up first and reports last. It does not leave the method, so each call must be
    // followed by a return.
    const auto give_up = [&](const std::string& text, const std::string& caption) {
        plape.close();
        TEMP.discard();
        QPLAPE.free();
        fail(text, caption, text + " " + caption);
    };
    // These guards last until the method returns, so the methods called from the loop can look up
    // these tables without opening them for each line. SUC is absent because TIPO1PE opens it
    // itself when it needs it.
    rt::OpenedHere emp(EMP), dct(DCT), ciu(CIU), dep(DEP), pais(PAIS), tcot(TCOT), muar(MUAR),
        dee(DEE), vgsd(VGSD), wdum(WDUM);
    // The queue is emptied before the header goes in; entries left from before would be counted,
    // summed and written with the new ones.
    QPLAPE.free();
    HEADER_COUNT = 0;
    TIPO1PE();
    if (HEADER_COUNT <= 0) {
        give_up("No se encontró encabezado PLANO_PE ", "Atención");
        return;
    }
    // QMUA is numbered from 1. Each entry is unpacked into MUA, which TIPO2PE and the methods
    // under it read and partly change, so the unpacking must come before the call.
    for (long i = 1; i <= QMUA.records(); ++i) {
        event_pass();
        QMUA.get(i);
        mua_rows.unpack(QMUA.buffer.MUA, MUA);
        // With a worker named for tracing, DEBUG is switched on for that worker's lines and off
        // for the others. With none named, DEBUG keeps the value it had.
        if (!ExpMUADebugE.blank()) {
            DEBUG = up_pensioners(MUA.EMPLEADO.str()) == up_pensioners(ExpMUADebugE.str()) ? 1 : 0;
        }
        debug(" MUA:TIPO_REG " + MUA.TIPO_REG.str() + " EMPLEADO " + MUA.EMPLEADO.str());
        TIPO2PE();
        // The progress value runs from 0 to 100 and starts over: the hundredth line leaves 100,
        // the next one 0.
        if (++GLO.TREG > 100) GLO.TREG = 0;
    }
    // The header's count and total of the mesadas written.
    long count = 0;
    double total = 0;
    debug(" -----SUMAR IBC REGISTRO TIPO 2 ");
    for (const PilaLineEntry& e : QPLAPE.entries()) {
        // The queue also holds the "01" header, which must not enter the count or the sum.
        if (rt::sub(e.LINEA, 1, 2) != "02") continue;
        ++count;
        // The amount is read back from the finished line, nine characters from position 303
        // counting from 1, so the header's total agrees with the text of the details and not with
        // unrounded values in MUA.
        total += rt::to_number(rt::sub(e.LINEA, 303, 9));
    }
    debug(" TOTAL__EMP#  TOTAL__EMP#  TOTAL IBC " + rt::num_text(total));
    // Lines may have been selected and still give no detail, since TIPO2PE skips those whose
    // lookups fail. That ends the export as a failure, with a notice on screen only outside the
    // web.
    if (count == 0) {
        if (!WEB) rt::notice("No HAY REGISTROS TIPO 02", "ATENCION", rt::Icon::Exclamation);
        trace("No HAY REGISTROS TIPO 02 ATENCION");
        plape.close();
        TEMP.discard();
        QPLAPE.free();
        rt::count_failure();
        pila_outcome().ended =
            "ninguna línea de la planilla dio una línea de detalle de un empleado: revise la "
            "selección y genere de nuevo la planilla integrada";
        return;
    }
    // A single detail fault stops the whole file, even if other details are good. The faults are
    // reported before give_up discards the temporary and empties the queue.
    if (DETAIL_FAULTS > 0) {
        end_with_faults();
        give_up(faults_notice(), "Error");
        return;
    }
    // The header queued by TIPO1PE is fetched again, completed with the count and total, and put
    // back in its own entry, so it keeps its place in the queue.
    if (QPLAPE.get_first([](const PilaLineEntry& e) { return rt::sub(e.LINEA, 1, 2) == "01"; })) {
        T1PE.assign(QPLAPE.buffer.LINEA);
        T1PE.set("TOTAL__PEN", rt::last_digits(static_cast<double>(count), 7));
        T1PE.set("TOTAL_NOMINA", rt::last_digits(total, 12));
        // Fitted to the detail's width because header and details share the LINEA field; the
        // writing loop cuts the header back to 285.
        QPLAPE.buffer.LINEA = rt::fit_fixed(T1PE.text(), 519);
        if (!QPLAPE.put()) throw rt::Halt(rt::error_text());
        debug(" ACTUALIZA REGISTRO 01  T1PE:TOTAL_NOMINA " + T1PE.get("TOTAL_NOMINA") + " - " +
              T1PE.text());
    }
    pila_outcome().employees = count;
    // Passed through the same twelve-digit cut as the header, so the payroll reported in the
    // outcome equals the figure in the file.
    pila_outcome().payroll = rt::to_number(rt::last_digits(total, 12));
    debug(" ----CREAR PLANO ");
    // Closed before the loop because each line opens the file, appends and closes again. PLAPE and
    // PLAPE1 name the same file, and this way one never holds it while the other writes.
    plape.close();
    bool complete = true;
    pila_outcome().lines.clear();
    for (const PilaLineEntry& e : QPLAPE.entries()) {
        const std::string kind = rt::sub(e.LINEA, 1, 2);
        std::string written;
        bool ok = false;
        if (kind == "01") {
            written = rt::clip(rt::sub(e.LINEA, 1, 285));
            ok = plape.open() && plape.append(written);
            plape.close();
        } else {
            // Taken at the full 519 characters without clipping, so trailing blank fields keep
            // their positions.
            written = rt::sub(e.LINEA, 1, 519);
            ok = plape1.open() && plape1.append(written);
            plape1.close();
        }
        // A failed line does not stop the loop: the rest are still tried, each failure is traced
        // and counted, and complete stays false from then on.
        if (!ok) {
            trace(" ERROR AL CREAR PLANO PE (ADD) REVISE - " + rt::error_text() + " NOMBRE " +
                  file);
            rt::count_failure();
            complete = false;
        }
        // Kind and length are recorded for failed lines too. The length is counted in characters,
        // not bytes, which matters for names with accents or Ñ.
        pila_outcome().lines.emplace_back(kind, rt::char_count(written));
    }
    QPLAPE.free();
    // Called after failures as well; complete tells it whether all the lines were written.
    PUT_IN_PLACE(complete, file, path);
}

// Builds the header from the window's fields and queues it without its totals, which
// GENERA_PLANO_PE sets later. It must run before any detail, since the queue is written in its own
// order.
void Winexpmua17::TIPO1PE() {
    debug(" ----CREAR REGISTRO TIPO 1 ");
    PilaRecord& h = T1PE;
    h.clear();
    h.set("TIPO_DE_REGISTRO", "01");
    h.set("SECUENCIA", "00001");
    h.set("RAZON_SOCIAL", rt::first_chars(ltrim_pensioners(EMPRESA_ENC.clip()), 150));
    h.set("TIPO_DOC", "NI");
    h.set("NUM_IDENTIFICA", rt::first_chars(NIT_ENC.str(), 16));
    h.set("DIGITO_VER", DV_ENC.str());
    const std::string presentation = up_pensioners(PRESENTACION.str());
    // Only the two named presentations have a letter of their own; any other value, blank
    // included, gives "U".
    const std::string form = presentation == "SUCURSAL"      ? "S"
                             : presentation == "CONSOLIDADO" ? "C"
                                                             : "U";
    h.set("FORMA_PRESENTACION", form);
    if (form == "S") {
        rt::OpenedHere suc(SUC);
        SUC.clear();
        SUC.SUCURSAL = up_pensioners(SUCURSAL_.str());
        // When the branch is not found the record is cleared again, so code and name come from an
        // empty record and not from the key just typed in.
        if (!SUC.get(SUC.SUCLLAVE)) SUC.clear();
        h.set("CODIGO_SUCURSAL", rt::first_chars(SUC.COD_PILA.str(), 10));
        h.set("NOMBRE_SUCURSAL", rt::first_chars(SUC.NOMBRE_PILA.str(), 40));
    }
    h.set("PERIODO_APORTES", rt::period_text(PER_PENSION.str()));
    h.set("PERIODO_SALUD", rt::period_text(PER_SALUD.str()));
    h.set("NUMRO_RADICACION", TIPAPORT.clip() == "7" ? "" : "0000000000");
    h.set("FECHA_PAGO", "");
    h.set("TIPO_APORTANTE", "01");
    h.set("COD_OPERADOR", up_pensioners(OPERADOR.str()) == "4" ? "33" : "00");
    h.set("TIPO_PLANILLA", "P");
    // A fresh entry keeps values of the last queued line out of this one.
    QPLAPE.buffer = PilaLineEntry{};
    QPLAPE.buffer.LINEA = rt::fit_fixed(h.text(), 519);
    QPLAPE.add();
    debug(" ADICIONANDO MUA REGISTRO 01 ");
    // Raised only after the header is queued; GENERA_PLANO_PE stops if it is still zero.
    ++HEADER_COUNT;
}

// Turns the current MUA line into one detail and one correction row. The lookups come first, and a
// failed one leaves with a trace before anything is numbered or queued, so a skipped line leaves
// no partial output.
void Winexpmua17::TIPO2PE() {
    const std::string employee = MUA.EMPLEADO.str();
    const auto skip = [&](const char* notice) { trace(notice + employee); };
    if (!employee_of_line()) return skip(" EMPLEADO NO ENCONTRADO REVISE - ");
    DCT.clear();
    DCT.CLASE_DOCTO = EMP.CLASE_DOCTO.str();
    // An unknown document class does not skip the line; it falls back to "CC".
    const std::string doc_code = DCT.get(DCT.DCTLLAVE) ? DCT.COD_PILA.str() : std::string("CC");
    // The places of birth and residence must be known, and the contributor type.
    const auto place = [&](std::string_view city, const char* no_city, const char* no_dep,
                           const char* no_country) {
        CIU.clear();
        CIU.CIUDAD = city;
        // The comma traces the notice and then yields false, which lets one statement both report
        // and fail.
        if (!CIU.get(CIU.CIULLAVE)) return skip(no_city), false;
        DEP.clear();
        DEP.DPTO = CIU.DPTO.str();
        if (!DEP.get(DEP.DEPLLAVE)) return skip(no_dep), false;
        PAIS.clear();
        PAIS.PAIS = DEP.PAIS.str();
        if (!PAIS.get(PAIS.PAISLLAVE)) return skip(no_country), false;
        return true;
    };
    // Birth is checked before residence and the first failure ends the test, so only one notice is
    // traced per line. Only the existence of city, department and country matters here; their
    // records are not used further.
    if (!place(EMP.CIUDAD_N.str(), " EMPLEADO SIN CIUDAD DE NACIMIENTO  REVISE - ",
               " EMPLEADO SIN DEPARTAMENTO DE NACIMEINTO REVISE - ",
               " EMPLEADO SIN PAIS DE NACIMEINTO REVISE - ") ||
        !place(EMP.CIUDAD.str(), " EMPLEADO SIN CIUDAD DE RESIDENCIA REVISE - ",
               " EMPLEADO SIN DEPARTAMENTO DE RESIDENCIA REVISE - ",
               " EMPLEADO SIN PAIS DE RESIDENCIA REVISE - ")) {
        return;
    }
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = MUA.TIPO_COTIZANTE.str();
    if (!TCOT.get(TCOT.TCOTLLAVE)) return skip(" EMPLEADO SIN TIPO DE COTIZANTE - REVISE - ");
    // Numbered only after the checks, so skipped lines leave no gap: if the second of three lines
    // is skipped, the other two get 1 and 2.
    ++DETAIL_SEQ;
    PilaRecord& r = T2PE;
    r.clear();
    if (DEBUG) {
        debug(" INICIA TIPO2PE EMPLEADO " + employee + " TCOT:COMPARTIDA " + TCOT.COMPARTIDA.str() +
              " MUA:COD_TIPO " + MUA.COD_TIPO.str());
    }
    r.set("TIPO_REG_DETALLE", "02");
    amount(r, r.layout->field("SECUENCIA_DET"), static_cast<double>(DETAIL_SEQ));
    std::string a1, a2, n1, n2;
    split(EMP.APELLIDO.str(), a1, a2);
    split(EMP.NOMBRE.str(), n1, n2);
    r.set("PRIMER_APELLIDO", a1);
    r.set("SEGUNDO_APELLIDO", a2);
    r.set("PRIMER_NOMBRE", n1);
    r.set("SEGUNDO_NOMBRE", n2);
    const std::string doc_type(rt::first_chars(ltrim_pensioners(doc_code), 2));
    // With "S" the identifier goes out as stored, trimmed and cut to 16 characters; with any other
    // value it passes through document_digits.
    const std::string document =
        rt::clip(ExpDoctoCeros.str()) == "S"
            ? std::string(rt::first_chars(rt::trim(EMP.DOCTO_IDENT.str()), 16))
            : rt::document_digits(EMP.DOCTO_IDENT.str());
    r.set("TIPO_DOC_PENSIONADO", doc_type);
    r.set("NUM_DOCUMENTO", document);
    amount(r, r.layout->field("TIPO_DE_PENSION"), rt::to_number(MUA.COD_TIPO.str()));
    r.set("PEN_COMPARTIDA", TCOT.COMPARTIDA.clip() == "1" ? "S" : "N");
    // The causante: the pensioner's own data unless a dependant holds the shared pension.
    PRI_APE_CAU = a1;
    SEG_APE_CAU = a2;
    PRI_NOM_CAU = n1;
    SEG_NOM_CAU = n2;
    TIPO_DOC_CAU = doc_type;
    NUM_DOC_CAUS = document;
    // Must follow the defaults above, because a marked dependant overwrites them through
    // CAUSANTE_DEE. That also moves DCT to the dependant's document class, which is why doc_type
    // was taken beforehand.
    PEN_COMPARTIDA();
    const std::string type = up_pensioners(MUA.COD_TIPO.str());
    const bool with_causante = type == "2" || type == "3" || type == "4" || type == "5" ||
                               type == "6" || type == "7" || type == "02" || type == "03";
    // For other pension types these six fields stay as r.clear() left them, whatever
    // PEN_COMPARTIDA found.
    if (with_causante) {
        if (rt::clip(ExpCausan.str()) == "N") {
            // Only type "2" without a marked dependant goes out with a blank causante; the other
            // types keep the pensioner's own data or the dependant's.
            if (type == "2" && DEPENDANT_FLAG == 0) {
                PRI_APE_CAU = "";
                SEG_APE_CAU = "";
                PRI_NOM_CAU = "";
                SEG_NOM_CAU = "";
                TIPO_DOC_CAU = "";
                NUM_DOC_CAUS = "";
            }
        } else {
            std::string d = NUM_DOC_CAUS.clip();
            if (d.empty()) {
                d = "9";
            } else {
                // The last character is replaced, not appended: "1234567" becomes "1234569". An
                // empty number becomes "9", since back() needs at least one character.
                d.back() = '9';
            }
            NUM_DOC_CAUS = d;
        }
        r.set("PRI_APELLIDO_CAU", PRI_APE_CAU.clip());
        r.set("SEG_APELLIDO_CAU", SEG_APE_CAU.clip());
        r.set("PRI_NOMBRE_CAU", PRI_NOM_CAU.clip());
        r.set("SEG_NOMBRE_CAU", SEG_NOM_CAU.clip());
        r.set("TIPO_DOC_CAUSANTE", TIPO_DOC_CAU.clip());
        r.set("NUM_DOC_CAUS", NUM_DOC_CAUS.clip());
    }
    amount(r, r.layout->field("TIPO_PENSIONADO"), rt::to_number(MUA.COD_SUBTIPO.str()));
    r.set("RESI_EXTERIOR", TCOT.PEN_RES_EXT.clip() == "1" ? "S" : "N");
    // The city code is split by position: "05001" gives department "05" and municipality "001".
    r.set("COD_DEP_RES", rt::sub(EMP.CIUDAD.str(), 1, 2));
    r.set("COD_MPIO_RES", rt::sub(EMP.CIUDAD.str(), 3, 3));
    r.set("PAG_EXTERIOR", TCOT.PEN_PAG_EXT.clip() == "1" ? "S" : "N");
    r.set("ING", rt::first_chars(MUA.ING.str(), 1));
    r.set("RET", rt::first_chars(MUA.RET.str(), 1));
    r.set("TDE", rt::first_chars(MUA.TDE.str(), 1));
    r.set("TAE", rt::first_chars(MUA.TAE.str(), 1));
    r.set("TDP", rt::first_chars(MUA.TDP.str(), 1));
    r.set("TAP", rt::first_chars(MUA.TAP.str(), 1));
    r.set("VSP", rt::first_chars(MUA.VSP.str(), 1));
    r.set("SUS", rt::first_chars(MUA.SLN.str(), 1));
    // No pension base: no pension administrator.
    if (MUA.IBC_PENSION == 0) MUA.COD_AFP_ACTUAL = "";
    // The letter tells COD_SSS which kind of administrator the code belongs to: "P" pension, "S"
    // health, "C" compensation fund. The answer is cut to the field's six characters.
    const auto admin = [](std::string_view code, const char* kind) {
        return std::string(rt::first_chars(COD_SSS(code, kind), 6));
    };
    r.set("COD_ACTUAL_ADM_PENSION", admin(MUA.COD_AFP_ACTUAL.str(), "P"));
    r.set("COD_NUEVA_ADM_PENSION", admin(MUA.COD_AFP_NUEVA.str(), "P"));
    r.set("COD_ACTUAL_ADM_SALUD", admin(MUA.COD_EPS_ACTUAL.str(), "S"));
    r.set("COD_NUEVA_ADM_SALUD", admin(MUA.COD_EPS_NUEVA.str(), "S"));
    r.set("COD_CAJA_COMP", admin(MUA.COD_CCF.str(), "C"));
    const auto f = [&](const char* name) -> const PilaField& { return r.layout->field(name); };
    amount(r, f("DIAS_PEN"), MUA.DIAS_PENS);
    amount(r, f("DIAS_FONDO"), MUA.VALOR2);
    amount(r, f("DIAS_SALUD"), MUA.DIAS_SALUD);
    // Fund days follow the health days, but only when the line names a fund and the contributor
    // type has COT_PARAFISCALES at 1; otherwise they are zero.
    if (!MUA.COD_CCF.blank() && TCOT.COT_PARAFISCALES == 1) {
        amount(r, f("DIAS_CCF"), MUA.DIAS_SALUD);
    } else {
        r.set("DIAS_CCF", "00");
    }
    amount(r, f("MESADA"), MUA.IBC_SALUD);
    rate(r, f("PORCENT_PENSION"), MUA.PORC_PENSION);
    amount(r, f("COTIZACION_PENSION"), MUA.COTIZ_PENSION);
    amount(r, f("APORTE_VOLUNTARIO"), MUA.APV_TRABAJADOR);
    amount(r, f("TOTAL_COTIZACION"), MUA.TOT_COT_PENSION);
    r.set("VALOR_NO_RETENIDO", "000000000");
    // Zeroed in MUA before the two amounts are set, so the detail and the correction row, which is
    // read back from it, both carry zero.
    if (type == "3" && up_pensioners(MUA.COD_SUBTIPO.str()) == "1") {
        MUA.SUBCTA_SOLIDARIDAD = 0;
        MUA.SUBCTA_SUBSISTENCIA = 0;
    }
    amount(r, f("APORTE_SOLIDARIDAD"), MUA.SUBCTA_SOLIDARIDAD);
    amount(r, f("APORTE_SUBSISTENCIA"), MUA.SUBCTA_SUBSISTENCIA);
    amount(r, f("PORC_SOLIDARIDAD"), MUA.APOR_SOLIDARIDAD);
    rate(r, f("PORCENT_SALUD"), MUA.PORC_SALUD);
    amount(r, f("COTIZACION_SALUD"), MUA.COTIZ_SALUD);
    amount(r, f("VLR_UPC_ADICIONAL"), MUA.VLR_UPC_ADIC);
    rate(r, f("PORCENT_CCF"), MUA.PORC_CCF);
    amount(r, f("APORTE_CCF"), MUA.APOR_CCF);
    // Without a fund contribution the rate already set is overwritten with zero, so no percentage
    // stands beside an empty amount.
    if (MUA.APOR_CCF == 0) {
        MUA.PORC_CCF = 0;
        rate(r, f("PORCENT_CCF"), MUA.PORC_CCF);
    }
    r.set("FECHA_ING", MUA.FECHA_INGRESO.str());
    r.set("FECHA_RET", MUA.FECHA_RETIRO.str());
    r.set("FECHA_VSP", MUA.FECHA_VSP.str());
    amount(r, f("MESADASAL"), MUA.IBC_SALUD);
    // The total mesada, with the worker variable the parameter names.
    double total = MUA.IBC_SALUD;
    // EMP is read again by the line's employee before the variable is fetched. If it is not found
    // the record is cleared and traced, and the line still goes on.
    if (!VarEmpAdic.blank()) {
        EMP.clear();
        EMP.EMPLEADO = employee;
        if (!EMP.get(EMP.EMPLLAVE)) {
            EMP.clear();
            trace(" NO ENCONTRO EL EMPLEADO MUA:EMPLEADO " + employee + " Empleado " +
                  EMP.EMPLEADO.str());
        }
        // Only 1 to 10 are passed on as a variable number: "3" gives 3, while "12" or text that
        // yields 0 gives 0. The check comes before the cast, which would otherwise wrap larger
        // numbers into a byte.
        const long long n = rt::to_long(VarEmpAdic.clip());
        total += LEERVRBTRB(static_cast<std::uint8_t>(n >= 1 && n <= 10 ? n : 0));
    }
    amount(r, f("MESADASALTOT"), total);
    QPLAPE.buffer = PilaLineEntry{};
    QPLAPE.buffer.LINEA = r.text();
    // Called once all fields of T2PE are set, because the correction row is copied from that
    // record and not worked out again.
    MUAR_PE();
    QPLAPE.add();
    if (DEBUG) {
        debug(" ADICIONANDO REGISTRO PLANO PENSION EMPLEADO " + employee + " DOCTO_IDENT " +
              EMP.DOCTO_IDENT.str() + " T2PE:COD_CAJA_COMP " + r.get("COD_CAJA_COMP"));
    }
}

// Looks for the dependant who holds the shared pension and leaves the answer in DEPENDANT_FLAG: 0
// for none, 1 for mark "S", 2 for mark "E". TIPO2PE tests it only against zero.
void Winexpmua17::PEN_COMPARTIDA() {
    DEPENDANT_FLAG = 0;
    // With ExpCausan at "N" the dependants are always searched; otherwise only when the
    // contributor type is marked as shared. The flag is reset before this exit so that the
    // previous pensioner's answer does not remain.
    if (rt::clip(ExpCausan.str()) != "N" && rt::to_number(TCOT.COMPARTIDA.str()) == 0) return;
    FILTRADO = " SELECT * FROM DEE  WHERE  DEE.EMPLEADO  = " + FNSQLFMT(MUA.EMPLEADO.str());
    debug(" FILTRO " + FILTRADO);
    // The result is read to its end and kept as snapshots before the lookups in VGSD begin. If the
    // query fails the list is empty, the flag stays 0 and the causante remains the pensioner.
    std::vector<rt::RecordSnapshot> rows;
    if (DEE.send_sql(FILTRADO)) {
        while (DEE.next()) rows.push_back(DEE.snapshot());
    }
    ERROR_SQL();
    for (const rt::RecordSnapshot& row : rows) {
        // Puts the row back in DEE, where both the lookup below and CAUSANTE_DEE read it.
        DEE.restore(row);
        VGSD.clear();
        VGSD.USO = "Dependientes";
        VGSD.IDENTIFICADOR = DEE.DOCTO_IDENT.str();
        VGSD.IDVARIABLE = "Vgs:PenCompartida";
        if (!VGSD.get(VGSD.VGSDIDENTIFICADOR)) continue;
        const std::string mark = VGSD.DATO.clip();
        if (mark == "S") DEPENDANT_FLAG = 1;
        if (mark == "E") DEPENDANT_FLAG = 2;
        // The first dependant marked "S" or "E" wins and the rest are not looked at. A dependant
        // without the variable, or with another mark, is passed over.
        if (DEPENDANT_FLAG != 0) {
            CAUSANTE_DEE();
            return;
        }
    }
}

// Replaces all six causante fields with those of the dependant currently in DEE, so the caller
// must have restored that row first. The document type falls back to "CC" as it does for the
// pensioner.
void Winexpmua17::CAUSANTE_DEE() {
    std::string a1, a2, n1, n2;
    split(DEE.APELLIDO.str(), a1, a2);
    split(DEE.NOMBRE.str(), n1, n2);
    PRI_APE_CAU = a1;
    SEG_APE_CAU = a2;
    PRI_NOM_CAU = n1;
    SEG_NOM_CAU = n2;
    DCT.clear();
    DCT.CLASE_DOCTO = DEE.CLASE_DOCTO.str();
    TIPO_DOC_CAU = std::string(rt::first_chars(
        ltrim_pensioners(DCT.get(DCT.DCTLLAVE) ? DCT.COD_PILA.str() : std::string("CC")), 2));
    NUM_DOC_CAUS = rt::document_digits(DEE.DOCTO_IDENT.str());
}

// Fills the correction row from two sources: what was sent comes from the finished T2PE text, so
// that row and file agree, and the organisational data comes from MUA, which must still hold the
// same line.
void Winexpmua17::MUAR_PE() {
    const PilaRecord& r = T2PE;
    const auto text = [&](const char* f) { return rt::clip(r.get(f)); };
    const auto number = [&](const char* f) { return rt::to_number(r.get(f)); };
    // The cast drops any decimals; it is used for the day counts.
    const auto whole = [&](const char* f) { return static_cast<std::int32_t>(number(f)); };
    MUAR.clear();
    MUAR.TIPO_REG_DETALLE = text("TIPO_REG_DETALLE");
    // The column holds five of the seven digits: the last five, which tell the lines apart.
    MUAR.SECUENCIA_DET = rt::sub(r.get("SECUENCIA_DET"), 3, 5);
    MUAR.TIPO_DOC_EMPLEADO = text("TIPO_DOC_PENSIONADO");
    MUAR.NUM_DOCUMENTO = text("NUM_DOCUMENTO");
    MUAR.TIPO_DE_COTIZANTE = text("TIPO_DE_PENSION");
    MUAR.SUB_TIPO_COTIZANTE = text("TIPO_PENSIONADO");
    MUAR.EXTRANJERO = text("RESI_EXTERIOR");
    MUAR.COL_EXTERIOR = text("PAG_EXTERIOR");
    MUAR.COD_DEP_LAB = text("COD_DEP_RES");
    MUAR.COD_MPIO_LAB = text("COD_MPIO_RES");
    MUAR.PRIMER_APELLIDO = text("PRIMER_APELLIDO");
    MUAR.SEGUNDO_APELLIDO = text("SEGUNDO_APELLIDO");
    MUAR.PRIMER_NOMBRE = text("PRIMER_NOMBRE");
    MUAR.SEGUNDO_NOMBRE = text("SEGUNDO_NOMBRE");
    MUAR.ING = text("ING");
    MUAR.RET = text("RET");
    MUAR.TDE = text("TDE");
    MUAR.TAE = text("TAE");
    MUAR.TDP = text("TDP");
    MUAR.TAP = text("TAP");
    MUAR.VSP = text("VSP");
    MUAR.SLN = text("SUS");
    MUAR.COD_ACTUAL_ADM_PENSION = text("COD_ACTUAL_ADM_PENSION");
    MUAR.COD_NUEVA_ADM_PENSION = text("COD_NUEVA_ADM_PENSION");
    MUAR.COD_ACTUAL_ADM_SALUD = text("COD_ACTUAL_ADM_SALUD");
    MUAR.COD_NUEVA_ADM_SALUD = text("COD_NUEVA_ADM_SALUD");
    MUAR.COD_CAJA_COMP = text("COD_CAJA_COMP");
    MUAR.DIAS_PEN = whole("DIAS_PEN");
    MUAR.DIAS_SALUD = whole("DIAS_SALUD");
    MUAR.DIAS_CCF = whole("DIAS_CCF");
    MUAR.DIAS_FONDO = whole("DIAS_FONDO");
    // MESADA was set from the health base, so that is the amount this column receives.
    MUAR.IBC_PENSION = number("MESADA");
    MUAR.PORCENT_PENSION = text("PORCENT_PENSION");
    MUAR.PORCENT_SALUD = text("PORCENT_SALUD");
    MUAR.COTIZACION_PENSION = number("COTIZACION_PENSION");
    MUAR.APORTE_VOLUNTARIO_TRAB = number("APORTE_VOLUNTARIO");
    MUAR.TOTAL_COTIZACION = number("TOTAL_COTIZACION");
    MUAR.APORTE_SOLIDARIDAD = number("APORTE_SOLIDARIDAD");
    MUAR.APORTE_SUBSISTENCIA = number("APORTE_SUBSISTENCIA");
    MUAR.VALOR_NO_RETENIDO = number("VALOR_NO_RETENIDO");
    MUAR.COTIZACION_SALUD = number("COTIZACION_SALUD");
    MUAR.VLR_UPC_ADICIONAL = number("VLR_UPC_ADICIONAL");
    MUAR.PORCENT_CCF = text("PORCENT_CCF");
    MUAR.APORTE_CCF = number("APORTE_CCF");
    MUAR.TIPO_DE_COT_UPC = text("TIPO_DOC_COTP");
    MUAR.NUM_DOC_UPC = text("NUM_DOC_COTP");
    // The dates are parsed back from the detail's text; a blank one becomes the default Date
    // through date_of.
    MUAR.FECHA_ING = date_of(r.get("FECHA_ING"));
    MUAR.FECHA_RET = date_of(r.get("FECHA_RET"));
    MUAR.FECHA_VSP = date_of(r.get("FECHA_VSP"));
    // TIPO2PE does not set these two fields nor FEC_INI_EXT, so date_of gets whatever r.clear()
    // left in them.
    MUAR.FEC_INI_SLN = date_of(r.get("FEC_INI_SUP"));
    MUAR.FEC_FIN_SLN = date_of(r.get("FEC_FIN_SUP"));
    MUAR.FEC_INI_EXT = date_of(r.get("FEC_INI_EXT"));
    MUAR.PEN_COMPARTIDA = text("PEN_COMPARTIDA");
    MUAR.PRI_APELLIDO_CAU = text("PRI_APELLIDO_CAU");
    MUAR.SEG_APELLIDO_CAU = text("SEG_APELLIDO_CAU");
    MUAR.PRI_NOMBRE_CAU = text("PRI_NOMBRE_CAU");
    MUAR.SEG_NOMBRE_CAU = text("SEG_NOMBRE_CAU");
    MUAR.TIPO_DOC_CAUSANTE = text("TIPO_DOC_CAUSANTE");
    MUAR.NUM_DOC_CAUS = text("NUM_DOC_CAUS");
    MUAR.PORC_SOLIDARIDAD = number("PORC_SOLIDARIDAD");
    MUAR.MESADASAL = number("MESADASAL");
    MUAR.MESADASALTOT = number("MESADASALTOT");
    MUAR.CORRECCIONES = text("CORRECCIONES");
    MUAR.TIPO_NOVEDAD = "";
    MUAR.PLANILLA = "";
    MUAR.ESTADO = "";
    MUAR.TIPO_PLANILLA = TIPO_PLANILLA.clip();
    MUAR.CNSCAT = MUA.CNSCAT;
    MUAR.ANO_CAT = MUA.ANO_CAT.str();
    MUAR.MES_CAT = MUA.MES_CAT.str();
    MUAR.TIPO_PLANILLA_CAT = MUA.TIPO_PLANILLA_CAT.str();
    MUAR.EMPLEADO = MUA.EMPLEADO.str();
    MUAR.SUCURSAL = MUA.SUCURSAL.str();
    MUAR.PENSIONADO = MUA.PENSIONADO.str();
    MUAR.TIPO_COTIZANTE = MUA.TIPO_COTIZANTE.str();
    // The record type the next export's deletion finds ("02"), as the active rows carry.
    MUAR.TIPO_REG = MUA.TIPO_REG.clip();
    // Ties the correction row to the MUA line it came from.
    MUAR.CMSMUA = MUA.CNSMUA;
    MUAR.DIVISION = MUA.DIVISION.str();
    MUAR.DPTO = MUA.DPTO.str();
    MUAR.CCOSTO = MUA.CCOSTO.str();
    MUAR.SECCION = MUA.SECCION.str();
    MUAR.AREA = MUA.AREA.str();
    MUAR.NIVEL = MUA.NIVEL.str();
    MUAR.UBICACION = MUA.UBICACION.str();
    MUAR.GRUPO = MUA.GRUPO.str();
    MUAR.SUBGRUPO = MUA.SUBGRUPO.str();
    MUAR.PROYECTO = MUA.PROYECTO.str();
    MUAR.SUC_CIA = MUA.SUC_CIA.str();
    MUAR.REL_LABORAL = MUA.REL_LABORAL.str();
    MUAR.REL_SINDICAL = MUA.REL_SINDICAL.str();
    MUAR.TP_CONTR = MUA.TP_CONTR.str();
    MUAR.TIPO_NOM = MUA.TIPO_NOM.str();
    MUAR.CLASE_NOM = MUA.CLASE_NOM.str();
    MUAR.CDG_CCF = MUA.CDG_CCF.str();
    MUAR.DOCTO_IDENT = MUA.DOCTO_IDENT.str();
    MUAR.CLASE_EMP = MUA.CLASE_EMP.str();
    MUAR.PRODUCTO = MUA.PRODUCTO.str();
    MUAR.ACT_ECON = MUA.ACT_ECON.str();
    MUAR.CDGCIA = GLO.CIAUSR.str();
    MUAR.CNSVORN = WEP.ID_WEB;
    // Comes last, once the whole row is filled; MUAR was cleared at the start, so no column
    // carries over from the previous pensioner.
    ADD_MUAR();
}

}  // namespace TOSK4
