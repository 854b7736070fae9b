// Where each exported line goes: the blank handling of the line, the main file, the
// policy-kind files, the lines held by structure or waiting for their pair, numbered files
// and the per-structure files; and the company, AFES and structure lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

#include "common/identifiers.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/cns.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "legal/export/expmcn.h"
#include "legal/export/files.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// Drops trailing blanks and folds to upper case, so that a setting stored as "s  " compares equal
// to "S".
std::string up_export_output(std::string_view v) {
    return rt::upper(rt::clip(v));
}

// A whole number with leading zeros in `digits` places (pictures "N02" ... "N018").
std::string zeros(long long n, int digits) {
    // The sign is dropped and `digits` is only a minimum: -45 in 7 places gives "0000045", while
    // 1234 in 3 places stays "1234" and makes the record one column longer.
    std::string s = std::to_string(n < 0 ? -n : n);
    while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), '0');
    return s;
}

// The name of the numbered file `number` of `out`: the extension's dot is looked for from
// the second character when the name begins with "."; the extension keeps three characters.
std::string zeros(double v, int digits) {
    // Amounts held as doubles come through here; rt::to_whole settles the fraction before the
    // digits are padded.
    return zeros(rt::to_whole(v), digits);
}
// Needed for the calls that pass a long: with only the long long and double forms the compiler
// would find both conversions equally good and reject the call as ambiguous.
std::string zeros(long v, int digits) {
    return zeros(static_cast<long long>(v), digits);
}

std::string numbered_name(const std::string& out, long number) {
    // The folder is set aside first, so that a dot in a folder name is not taken for the
    // extension: "a.b/out" with number 2 gives "a.b/out002".
    const auto slash = out.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : out.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? out : out.substr(slash + 1);
    const std::size_t from = !name.empty() && name[0] == '.' ? 1 : 0;
    const auto dot = name.find('.', from);
    const std::string n03 = zeros(number, 3);
    if (dot == std::string::npos) return folder + name + n03;
    // The first dot found splits the name, not the last one: "carga.text" with 7 gives
    // "carga007.tex", and "a.b.txt" with 7 gives "a007.b.t".
    return folder + name.substr(0, dot) + n03 + "." + name.substr(dot + 1, 3);
}

}  // namespace

std::string export_file_name(const std::string& out, long number) {
    return numbered_name(out, number);
}

// Appends one line to ARC1 when COMP_CHEQUE is S or T, otherwise to ARC. NOMBRE_ARCHIVO makes the
// same choice when it opens a file, so the two conditions must change together or lines would go
// to a slot that was not the one opened. A failed write is reported through file_failed and
// returned as false.
bool ExportRun::add_line(const std::string& line) {
    const ExportFiles::Slot slot =
        (up_export_output(COMP_CHEQUE) == "S" || up_export_output(COMP_CHEQUE) == "T")
            ? ExportFiles::ARC1
            : ExportFiles::ARC;
    if (!files->add(slot, line)) {
        file_failed(files->why());
        return false;
    }
    return true;
}

// Reworks ARC_R in place as "Exp:ContBlancos" asks: "&" cuts the line, "%" sends it to a
// policy-kind file, and another value is taken as a field separator. `write` is lowered only when
// the line has already been put in one of those files; in the other cases it keeps the value it
// came with.
void ExportRun::blank_handling(bool& write) {
    const std::string mode = up_export_output(S("Exp:ContBlancos"));
    if (mode.empty() || mode == "N") return;
    // A native line is a record of fixed columns: none of it is cut or moved.
    if (NATIVA != 0) return;
    if (VISUALIZAR != 0) {
        trace_line(" Inicio conversion de , por Blancos Exp:ContBlancos " + mode);
    }
    const std::string line = rt::clip(ARC_R);
    if (mode == "&" || mode == "%") {
        const auto at = line.find(mode[0]);
        // Without the mark, or with the mark in the first column, the line stays whole, since a
        // cut there would leave an empty record.
        if (at == std::string::npos || at == 0) return;
        if (mode == "&") {
            // "100,20&resto" becomes "100,20" followed by a carriage return.
            ARC_R = line.substr(0, at) + "\r";
            return;
        }
        // ARC stands here for "no policy-kind file": an INI_POL other than 2 to 5 leaves both the
        // line and `write` as they were, mark included.
        ExportFiles::Slot slot = ExportFiles::ARC;
        if (INI_POL == "2") slot = ExportFiles::ARC2;
        if (INI_POL == "3") slot = ExportFiles::ARC3;
        if (INI_POL == "4") slot = ExportFiles::ARC4;
        if (INI_POL == "5") slot = ExportFiles::ARC5;
        if (slot == ExportFiles::ARC) return;
        if (!files->add(slot, line.substr(0, at))) {
            file_failed(files->why());
            return;
        }
        write = false;
        return;
    }
    // Field by field: each piece loses its trailing blanks, the separators stay.
    const std::string separator = S("Exp:ContBlancos");
    std::string out;
    std::size_t start = 0;
    while (start < line.size()) {
        const auto next = line.find(separator, start);
        const std::size_t end = next == std::string::npos ? line.size() : next;
        // With "," the line "AB  ,C ,D" becomes "AB,C,D". Empty fields keep their separators, so
        // "A,,B" is unchanged and the columns still count the same. A field longer than 255
        // characters is cut there.
        const std::string piece = rt::clip(rt::fit_at_most(line.substr(start, end - start), 255));
        out = rt::clip(out) + piece;
        if (next != std::string::npos) out += separator;
        // After the last field `end` is the length of the line, so `start` goes past it and the
        // loop ends.
        start = end + 1;
    }
    ARC_R = out;
    if (VISUALIZAR != 0) trace_line(" LINEA " + rt::clip(ARC_R));
}

void ExportRun::GRABAARCHIVOS() {
    const std::string key = rt::clip(rgt("IDTERCERO")) + rt::clip(rgt("CONCEPTO"));
    if (VISUALIZAR != 0) {
        trace_line(" INICIA GRABAARCHIVOS Tosk:Multiples " + std::to_string(MULTIPLES) +
                   " LOC:AFES " + S("Tosk:Afes+P") + " Tosk:ArchEstructura " + ESTRUCTURA_ARCH);
        trace_line(" estructura " + key + " cuenta " + rt::clip(rgt("COD_CONTABLE")) +
                   " loc:Nativa " + std::to_string(NATIVA));
    }
    // In AFES mode this method places nothing: GRABA_AFES takes the line under the opposite test.
    // This comes before the other routes, so neither the structure list nor the pairing sees an
    // AFES line.
    if (up_export_output(S("Tosk:Afes+P")) == "S") return;
    if (MULTIPLES_COMP == 1) {
        NOM.clear();
        NOM.TIPO_NOM = rt::clip(rgt("TIPO_NOM"));
        NOM.CLASE_NOM = rt::clip(rgt("CLASE_NOM"));
        // NOM is read for its description alone. Clearing it on a miss leaves the description
        // empty instead of keeping the key values that were just set.
        if (!NOM.get(NOM.NOMLLAVE)) NOM.clear();
        QcontabEntry e;
        e.DESCRIPCION = NOM.DESCRIPCION.clip();
        e.ESTRUCTURA = up_export_output(ESTRUCTURA_ARCH) == "CCOSTO" ? rt::clip(rgt("CCOSTO"))
                                                                     : rt::clip(rgt("DPTO"));
        e.R = ARC_R;
        // Unless ExpMcnNeto is "S", the entry takes both totals, tdb and tcr. With "S" it takes
        // W_VALOR on one side only: credit when tipocta is CR, C or 2, debit otherwise.
        // per_structure_writer sums these amounts for the header.
        if (rt::clip(ExpMcnNeto) != "S") {
            e.DEBITO = tdb;
            e.CREDITO = tcr;
        } else if (up_export_output(tipocta) == "CR" || up_export_output(tipocta) == "C" ||
                   up_export_output(tipocta) == "2") {
            e.CREDITO = W_VALOR;
        } else {
            e.DEBITO = W_VALOR;
        }
        // Inserts after the entries of the same structure: arrivals B1, A1, B2 are held as A1, B1,
        // B2. per_structure_writer starts a new group whenever the code changes, so it depends on
        // equal codes being together.
        auto at = std::upper_bound(QCONTAB.begin(), QCONTAB.end(), e,
                                   [](const QcontabEntry& a, const QcontabEntry& b) {
                                       return a.ESTRUCTURA < b.ESTRUCTURA;
                                   });
        QCONTAB.insert(at, e);
        return;
    }
    if (up_export_output(ESTRUCTURA_ARCH) != "CUENTACONTABLE") {
        if (NATIVA != 0) {
            // A native voucher line: to the voucher lines or the payables, no file.
            MCPTXT = rt::fit_at_most(ARC_R, 1143);
            PasarMCH();
            return;
        }
        if (!add_line(ARC_R)) return;
        if (VISUALIZAR != 0) {
            trace_line(" FIN Grabar en CONTAB Por Multiples QPLT# " + std::to_string(QPLT_index) +
                       " Politica " + politica);
        }
        // Checked after the write, so the line that reaches the limit still belongs to the file it
        // was counted in. A failed write has already returned and opens no further file.
        line_count_check();
        return;
    }
    // Pairing by third party and concept: the second line of a key merges with its held one.
    auto it = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == key; });
    // The first line of a key waits in `held` and nothing is written yet. As the pair is erased
    // once merged, a third line with the same key waits again for a fourth.
    if (it == held.end()) {
        held.emplace_back(key, ARC_R);
        if (VISUALIZAR != 0) trace_line(" en add qcontab:R ");
        return;
    }
    std::string merged = ARC_R;
    const std::string& first = it->second;
    // Pads the new line to the length of the held one, so that the loop can write at each of its
    // positions; when the new line is the longer one, its tail stays.
    if (merged.size() < first.size()) merged.resize(first.size(), ' ');
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The held line wins wherever it has something above a blank: "AB  " held and "  CD"
        // arriving give "ABCD". The cast matters for accented letters, whose bytes may be negative
        // as plain char and would then pass for blanks.
        if (static_cast<unsigned char>(first[i]) > ' ') merged[i] = first[i];
    }
    // `first` refers to text inside this entry, so the entry can be erased only after the copy is
    // done.
    held.erase(it);
    ARC_R = merged;
    if (VISUALIZAR != 0) trace_line(" QUEDA EN ARC -->  " + rt::clip(ARC_R));
    add_line(ARC_R);
}

// Meant for when no more lines will come: what is still in `held` never met its pair and is
// written as it stands, in the order it was held. A failure stops the loop and leaves the list
// uncleared.
void ExportRun::held_lines_at_end() {
    for (const auto& [key, line] : held) {
        if (failed) return;
        const std::string text = " Línea sin pareja escrita sola: tercero y concepto " + key;
        // Traced without the VISUALIZAR test, unlike the other traces of the pairing, so a lone
        // line also shows in an ordinary run.
        trace_always(text);
        add_line(line);
    }
    held.clear();
}

void ExportRun::line_count_check() {
    // Zero or a negative "Tosk:MaxReg" means no limit. With 500, NROMCN reaching 500 makes
    // NOMBRE_ARCHIVO go on to the next file and put the count back to 0.
    const long max = static_cast<long>(N("Tosk:MaxReg"));
    if (max > 0 && NROMCN >= max) NOMBRE_ARCHIVO();
}

// Closes the current file, works out the next name, opens it and restarts the line count. Once
// kept_file is set, it leaves the open file and its name alone and only adds the next structure's
// header. In the per-structure mode, ESTRUCTURA, QCONTABS and both totals must be ready before the
// call, because the name, the empty check and the header use them.
void ExportRun::NOMBRE_ARCHIVO() {
    const ExportFiles::Slot slot =
        (up_export_output(COMP_CHEQUE) == "S" || up_export_output(COMP_CHEQUE) == "T")
            ? ExportFiles::ARC1
            : ExportFiles::ARC;
    std::string name = TOSK::MOD.ARCHIVOPLANO.clip();
    if (!kept_file) {
        files->close(slot);
        const std::string out = TOSK::MOD.OUPUT.clip();
        if (MULTIPLES_COMP == 1) {
            // With "Tosk:ArchMultiplesUNO" at S the output name is used as it is, for all
            // structures. Otherwise each structure has its own: output "nom/" and structure "A10"
            // give "nom/CEALA10.TXT".
            name = up_export_output(S("Tosk:ArchMultiplesUNO")) == "S"
                       ? out
                       : out + "CEAL" + rt::clip(ESTRUCTURA) + ".TXT";
        } else {
            name = numbered_name(out, file_number);
        }
    }
    TOSK::MOD.ARCHIVOPLANO = name;
    if (VISUALIZAR != 0) {
        trace_line(name + " NOMBRE ARCHIVO  RECORDS(qcontabS) " + std::to_string(QCONTABS.size()) +
                   " Estruccosto# " + std::to_string(MULTIPLES_COMP));
    }
    // A structure without lines gets neither a file nor a header.
    if (MULTIPLES_COMP == 1 && QCONTABS.empty()) return;
    if (!kept_file) {
        // If either step fails, the method ends before the header is written and before the
        // counters move.
        if (!files->empty(slot, name) || !files->open(slot, name)) {
            file_failed(files->why());
            return;
        }
    }
    if (MULTIPLES_COMP == 1) structure_header();
    NROMCN = 0;
    // Moved on only after the name has been built, so the next numbered file takes the following
    // number.
    ++file_number;
    // Every structure in one file; numbered files by line count each stand alone.
    if (MULTIPLES_COMP == 1 && up_export_output(S("Tosk:ArchMultiplesUNO")) == "S")
        kept_file = true;
}

// Walks QCONTAB in its structure order, gathering lines and totals until the code changes, then
// writes the finished group. Entries A, A, B give one write on reaching B and another after the
// loop, since no change of code follows the last group.
void ExportRun::per_structure_writer() {
    QCONTABS.clear();
    kept_file = false;
    if (QCONTAB.empty()) return;
    ESTRUCTURA = QCONTAB.front().ESTRUCTURA;
    ESTRUCTURA_DESC = QCONTAB.front().DESCRIPCION;
    st_db = st_cr = 0;
    for (std::size_t i = 0; i < QCONTAB.size() && !failed; ++i) {
        const QcontabEntry& e = QCONTAB[i];
        if (VISUALIZAR != 0) {
            trace_line(" qcontab:estructura " + e.ESTRUCTURA + " LOC:ESTRUCTURA " + ESTRUCTURA +
                       " qcontab# " + std::to_string(i + 1) + " RECORDSqcontab# " +
                       std::to_string(QCONTAB.size()) + " qcontab:DEBITO " +
                       rt::num_text(e.DEBITO) + " qcontab:CREDITO " + rt::num_text(e.CREDITO));
        }
        if (up_export_output(e.ESTRUCTURA) != up_export_output(ESTRUCTURA)) {
            // The finished group is written before ESTRUCTURA and the totals are replaced, because
            // the file name and the header read those members.
            write_structure_file(ESTRUCTURA, ESTRUCTURA_DESC);
            ESTRUCTURA = e.ESTRUCTURA;
            ESTRUCTURA_DESC = e.DESCRIPCION;
            st_db = st_cr = 0;
        }
        QCONTABS.push_back(e.R);
        st_db += e.DEBITO;
        st_cr += e.CREDITO;
    }
    if (!failed) write_structure_file(ESTRUCTURA, ESTRUCTURA_DESC);
}

void ExportRun::write_structure_file(const std::string&, const std::string&) {
    MULTIPLES = 0;
    // Has to run while QCONTABS still holds the lines: with an empty list it would return without
    // opening a file. The header it writes comes before the lines below.
    NOMBRE_ARCHIVO();
    for (const std::string& line : QCONTABS) {
        if (failed) return;
        add_line(line);
    }
    QCONTABS.clear();
}

void ExportRun::structure_header() {
    CCO.clear();
    CCO.CCOSTO = rt::clip(ESTRUCTURA);
    // A cost centre that is not found gives empty CCO fields; the header is still written.
    if (!CCO.get(CCO.CCOLLAVE)) CCO.clear();
    const long month = static_cast<long>(rt::to_number(TOSK::MOD.MES_M.clip()));
    const long year = static_cast<long>(rt::to_number(TOSK::MOD.ANO_A.clip()));
    const rt::Date now = rt::today();
    // Amounts and dates go in as zero-filled digits, so that later columns keep their place: a
    // debit total of 1500 is printed as 000000000000001500, and March 2024 as 03 and 2024. The
    // CCO_EQV part is forced to two characters for the same reason, while the structure code and
    // the closing description run at their own length.
    std::string line =
        "*CC" + zeros(month, 2) + TOSK::MOD.COMPROBANTE.clip() + rt::clip(ESTRUCTURA) + "  " +
        zeros(static_cast<long>(O_LASTDAY(rt::make_date(month, 1, year))), 2) + "/" +
        zeros(month, 2) + "/" + zeros(year, 4) + zeros(st_db, 18) + zeros(st_cr, 18) + "  " +
        zeros(rt::day_of(now), 2) + "/" + zeros(rt::month_of(now), 2) + "/" +
        zeros(rt::year_of(now), 4) + zeros(month, 2) + "00" + "      " +
        rt::fit_fixed(rt::first_chars(CCO.CCO_EQV.str(), 2), 2) + "  " + "CONTABILIZACION " +
        rt::clip(ESTRUCTURA_DESC) + CCO.DESCRIPCION.clip();
    if (VISUALIZAR != 0) {
        trace_line(" CREANDO ENCABEZADO DE " + ESTRUCTURA + " TOTAL DEBITOS " +
                   rt::num_text(st_db) + " TOTAL CREDITOS " + rt::num_text(st_cr));
    }
    add_line(line);
}

// ---- AFES and company lines --------------------------------------------------------------

void ExportRun::GRABA_AFES() {
    if (VISUALIZAR != 0) {
        trace_line(" INICIA GRABA_AFES LOC:AFES " + S("Tosk:Afes+P") + " ARC:RECORD " +
                   rt::clip(ARC_R));
    }
    // The counterpart of the test in GRABAARCHIVOS: only AFES runs are accumulated here, and
    // nothing is written until AFES_.
    if (up_export_output(S("Tosk:Afes+P")) != "S") return;
    // Filled to 82 characters, the sum of the five fields (2, 20, 20, 20 and 20), so that no
    // substr below can start past the end and throw on a short line.
    AFESTXT = rt::fit_fixed(ARC_R, 82);
    const std::string company = rt::clip(AFESTXT.substr(0, 2));
    const std::string account = rt::clip(AFESTXT.substr(2, 20));
    const std::string afes = rt::clip(AFESTXT.substr(22, 20));
    const std::string cost_centre = rt::clip(AFESTXT.substr(42, 20));
    const double value = rt::to_number(AFESTXT.substr(62, 20));
    // Moving a value from a cost centre to itself would only produce two entries that cancel out.
    if (afes == cost_centre) return;
    // Sums per company, cost centre and AFES code; the account kept is that of the first line.
    auto a = std::find_if(QAFES.begin(), QAFES.end(), [&](const QafesEntry& e) {
        return e.COMPANIA == company && e.CCOSTO == cost_centre && e.AFES == afes;
    });
    if (a == QAFES.end()) {
        QAFES.push_back({company, cost_centre, account, afes, value});
    } else {
        a->VALOR += value;
    }
    // The counter-entry, one per company and cost centre: if C1 sends 100 to one code and 50 to
    // another, QAFES has two entries and QCCOA a single 150, which AFES_ writes as -150 so that
    // the values add up to zero.
    auto c = std::find_if(QCCOA.begin(), QCCOA.end(), [&](const QafesEntry& e) {
        return e.COMPANIA == company && e.CCOSTO == cost_centre;
    });
    if (c == QCCOA.end()) {
        QCCOA.push_back({company, cost_centre, {}, {}, value});
    } else {
        c->VALOR += value;
    }
}

// Accounts beginning with 4, 5 or 6 use the average rate, the rest the closing rate, an empty
// account included. The value is divided by the rate and rounded to cents: 1000 at a rate of 3
// gives 333.33.
double ExportRun::convert(double value, const std::string& account) {
    const char first = account.empty() ? ' ' : account[0];
    const bool average = first == '4' || first == '5' || first == '6';
    const double rate = average ? TOSK::MOD.TASA_PROM : TOSK::MOD.TASA_CIERR;
    double converted = 0;
    // A zero rate cannot divide: the line goes on with a converted value of 0, and the case is
    // traced and counted as a failure.
    if (rate == 0) {
        const std::string text = " AFES_ tasa 0: cuenta " + account + " centro de costo " +
                                 rt::clip(CCO.CCOSTO.str()) + " tasa " + rt::num_text(rate) +
                                 ", valor convertido 0";
        trace_always(text);
        rt::count_failure();
    } else {
        converted = rt::round_to(value / rate, 0.01);
    }
    trace_line(" LOC:TASA_PROM " + rt::num_text(converted) + " LOC:VALOR_V " + rt::num_text(value) +
               (average ? " GLO:TASA_PROM " : " GLO:TASA_CIERR ") + rt::num_text(rate));
    // The original values cancel between QAFES and QCCOA, so what is left in this sum comes from
    // rounding and from the two sides using different rates. closing_lines offsets it.
    TOSK::MOD.DIF_TASA += converted;
    return converted;
}

void ExportRun::AFES_() {
    if (VISUALIZAR != 0) {
        trace_line("AFES_ LOC:AFES " + S("Tosk:Afes+P") + " RECORDS(QAFES) " +
                   std::to_string(QAFES.size()) + " RECORDS(QCCOA) " +
                   std::to_string(QCCOA.size()));
    }
    if (up_export_output(S("Tosk:Afes+P")) != "S" || QAFES.empty()) return;
    // Starts at zero so that the sum holds only the conversions made below.
    TOSK::MOD.DIF_TASA = 0;
    // Changes the member itself, so the rate difference line in closing_lines carries the same
    // text. The limit of 30 counts the period too, and a long description pushes it out.
    DESCRIPFIN_POL = rt::fit_at_most(
        rt::clip(DESCRIPFIN_POL) + " " + GLO.ANO.clip() + " - " + GLO.MES.clip(), 30);
    std::stable_sort(QAFES.begin(), QAFES.end(), [](const QafesEntry& a, const QafesEntry& b) {
        return std::tie(a.COMPANIA, a.CCOSTO, a.AFES) < std::tie(b.COMPANIA, b.CCOSTO, b.AFES);
    });
    std::stable_sort(QCCOA.begin(), QCCOA.end(), [](const QafesEntry& a, const QafesEntry& b) {
        return std::tie(a.COMPANIA, a.CCOSTO) < std::tie(b.COMPANIA, b.CCOSTO);
    });
    auto write = [&](const std::string& company, const std::string& code, double value) {
        CCO.clear();
        CCO.CCOSTO = code;
        // A missing cost centre keeps its code in CCO for the trace in `convert`, but has no
        // account or group, and so takes the closing rate.
        if (!CCO.get(CCO.CCOLLAVE)) {
            CCO.clear();
            CCO.CCOSTO = code;
        }
        const std::string account = CCO.COD_CONTABLE.clip();
        const double converted = convert(value, account);
        add_line(company + "\t" + account + "\t" + code + "\t" + CCO.GRUPO.clip() + "\t" +
                 rt::clip(DESCRIPFIN_POL) + "\t" + rt::num_text(value) + "\t" +
                 rt::num_text(converted));
    };
    for (const QafesEntry& e : QAFES) {
        if (failed) return;
        write(e.COMPANIA, e.AFES, e.VALOR);
    }
    for (const QafesEntry& e : QCCOA) {
        if (failed) return;
        write(e.COMPANIA, e.CCOSTO, -e.VALOR);
    }
}

// With consecutivo 45 and company "003" the line is 000004599990001003.
std::string ExportRun::final_company_line(const std::string& company) const {
    return zeros(rt::to_number(consecutivo), 7) + "9999" + "00" + "01" + company;
}

void ExportRun::FINAL_UNO() {
    const std::string company = zeros(rt::to_number(S("Tosk:Compania")), 3);
    if (VISUALIZAR != 0) trace_line(" FINAL_UNO CREANDO LINEA FINAL DE LA COMPANIA " + company);
    add_line(final_company_line(company));
}

void ExportRun::closing_lines() {
    const std::string company = zeros(rt::to_number(S("Tosk:Compania")), 3);
    if (up_export_output(S("Tosk:MnejaEncab")) == "S") {
        if (VISUALIZAR != 0) trace_line(" CREANDO LINEA FINAL DE LA COMPANIA " + company);
        if (!add_line(final_company_line(company))) return;
    }
    if (up_export_output(CONTESPUNO) == "S") FINAL_UNO();
    if (failed) return;
    // Runs after AFES_, which leaves the sum in DIF_TASA. The line has value 0 and the sum with
    // its sign changed, so a remainder of 0.02 is offset by -0.02 and the converted column closes
    // at zero. The company is cut to its first two characters, the width used by the AFES lines,
    // not the three digits of the company line.
    if (up_export_output(S("Tosk:ConDifTasa+P")) == "S" && TOSK::MOD.DIF_TASA != 0) {
        CCO.clear();
        CCO.CCOSTO = rt::clip(S("Tosk:CcostoFin"));
        if (!CCO.get(CCO.CCOLLAVE)) CCO.clear();
        add_line(rt::clip(rt::first_chars(S("Tosk:Compania"), 2)) + "\t" + CCO.COD_CONTABLE.clip() +
                 "\t" + rt::clip(S("Tosk:CcostoFin")) + "\t" + CCO.GRUPO.clip() + "\t" +
                 rt::clip(DESCRIPFIN_POL) + "\t" + "0" + "\t" + rt::num_text(-TOSK::MOD.DIF_TASA));
    }
}

// ---- Services of the field engine --------------------------------------------------------

void ExportRun::NUEVO_CNS() {
    GLO.MODULO = rt::fit_at_most(rt::clip(MODULO), 8);
    // CNS stays open to the end of the method, so CONSECUTIVO can still be read after OGENCNS.
    rt::OpenedHere cns(CNS);
    OGENCNS();
    CNS_SAP = std::to_string(CNS.CONSECUTIVO);
    CNS_NUEVO = CNS_SAP;
    if (VISUALIZAR != 0) {
        trace_line(" CONSECUTIVO " + CNS_NUEVO + " MODULO " + GLO.MODULO.clip() + " LOC:CNS_SAP " +
                   CNS_SAP);
    }
}

void ExportRun::EVALUAR_TIPODOC() {
    const std::string type = rt::clip(rgt("TIPOTERCERO"));
    if (VISUALIZAR != 0) {
        trace_line("Tipo_Documento plx:DESCRIPCION " + rt::clip(PLX_DESCRIPCION) +
                   " Rgt:TipoTercero " + type);
    }
    // For other descriptions Val_A keeps what it had.
    if (up_export_output(PLX_DESCRIPCION).find("TIPO_DOCUMENTO") == std::string::npos) return;
    // These five third-party types give "N"; another type empties Val_A, replacing any earlier
    // value.
    Val_A =
        (type == "01" || type == "11" || type == "31" || type == "05" || type == "21") ? "N" : "";
    if (VISUALIZAR != 0) trace_line("Palabra Despues de Tipo de tercero  loc:Val_A " + Val_A);
}

}  // namespace DEMLA
