// The policy record builder: one output line laid out field by field from the policy's
// field rows, each field's word from its default, its column and its keywords, placed at
// the next columns of the line.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "common/generic.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/vrh.h"
#include "legal/export/expmcn.h"
#include "legal/export/hours.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// Columns are counted in characters from 1 to 5000; a PI of 5001 means the line is full and
// nothing more can be placed.
constexpr std::size_t kLineWidth = 5000;
// A field may be wider than this: its word stops at 500 characters and the remaining columns are
// filled with blanks.
constexpr long kRecordWordWidth = 500;

// UTF-8 to characters and back (the texts in memory are well-formed UTF-8).
std::u32string characters(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        std::size_t n = 1;
        // The lead byte gives the sequence length and its own payload bits. For bytes C3 B1, n is
        // 2 and cp starts at 3; the loop below makes it (3 << 6) | 31 hex, which is F1 hex, one
        // character.
        if (c >= 0xF0) {
            cp = c & 0x07u;
            n = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0Fu;
            n = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1Fu;
            n = 2;
        }
        // The second bound keeps a sequence cut short at the end of the text from reading past it.
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::string utf8(std::u32string_view s) {
    // The ASCII start of the text a byte a character, the rest by its code points.
    std::string out(s.size(), '\0');
    std::size_t ascii = 0;
    while (ascii < s.size() && s[ascii] < 0x80) {
        out[ascii] = static_cast<char>(s[ascii]);
        ++ascii;
    }
    // The buffer was sized for an all-ASCII text; its unused tail must go before the appends
    // below, or zero bytes would stand between the two parts.
    out.resize(ascii);
    if (ascii == s.size()) return out;
    for (const char32_t cp : s.substr(ascii)) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string field_label(const ExportRun& r) {
    return " politica " + rt::clip(r.politica) + " campo " + rt::clip(PLX.NOM_CAMPO.str());
}

}  // namespace

namespace policy {

std::string real_text(double v) {
    return rt::num_text(v);
}

// Callers pass PLX.LONGITUD straight in, so zero and negative counts must give an empty text here;
// cast to size_t, a negative one would become a huge count.
std::string first(std::string_view v, long n) {
    if (n < 1) return {};
    return std::string(rt::first_chars(v, static_cast<std::size_t>(n)));
}

// PI_ is the start and PF_ a length, not an end position. They are the window on the source word,
// apart from PI and PF, which are columns of the output line.
std::string cut(const ExportRun& r, std::string_view v) {
    return rt::sub(v, r.PI_, r.PF_);
}

std::string account(const ExportRun& r) {
    return r.RGTR->COD_CONTABLE.clip();
}
std::string account_class(const ExportRun& r) {
    return first(account(r), 1);
}
std::string account_group(const ExportRun& r) {
    return first(account(r), 2);
}
std::string account_prefix(const ExportRun& r) {
    return first(account(r), 4);
}

// The comparison is exact, case included, so callers that want to ignore case convert the text to
// upper case first.
bool one_of(std::string_view v, std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) {
        if (v == t) return true;
    }
    return false;
}

void trace(const ExportRun& r, const std::string& text) {
    if (r.VISUALIZAR != 0) trace_line(text);
}

// Remembers misses as well as hits, so a code that does not exist is not looked up again while it
// is kept. One map serves all callers, so the id must name both the key and the value sought. A
// repeated read puts the kept row back into the table's buffer, as the first read left it.
bool kept_read(ExportRun& r, rt::Table& table, const rt::Key& key, const std::string& id) {
    const auto known = r.KEPT_READS.find(id);
    if (known != r.KEPT_READS.end()) {
        table.restore(known->second.row);
        return known->second.found;
    }
    const bool found = table.get(key);
    // A few hundred rows at most: the lines of one employee and third party come together.
    if (r.KEPT_READS.size() >= 512) r.KEPT_READS.clear();
    // The snapshot has to follow the read, since it stores the buffer as that read left it, found
    // or not.
    r.KEPT_READS.emplace(id, ExportRun::KeptRead{found, table.snapshot()});
    return found;
}

bool employee_by_code(ExportRun& r, std::string_view code) {
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = rt::clip(code);
    // The blank after the key name keeps the two employee lookups apart in the shared map:
    // "EMPLLAVE " here, "EMPLLAVE7 " for the document.
    return kept_read(r, EMP, *EMP.EMPLLAVE, "EMPLLAVE " + EMP.EMPLEADO.str());
}

// Unlike employee_by_code, this does not open EMP itself; CONFORMA holds the table open while the
// fields of a line are built.
bool employee_by_document(ExportRun& r, std::string_view document) {
    EMP.clear();
    EMP.DOCTO_IDENT = rt::clip(document);
    return kept_read(r, EMP, *EMP.EMPLLAVE7, "EMPLLAVE7 " + EMP.DOCTO_IDENT.str());
}

}  // namespace policy

using policy::cut;
using policy::first;
using policy::has;
using policy::real_text;

// Builds ARC_R for one line. Each field goes through the same steps in order: default, source
// window, the column's start word, its keywords, then placement. The steps talk through members
// such as PALABRA, PI_, PF_ and the PLX buffer, so their order matters.
void ExportRun::CONFORMA() {
    ARC_R.clear();
    // When the line builder answers true, the policy's rows are not read and ARC_R stays as that
    // call left it.
    if (run_line_builder(*this)) return;
    rt::OpenedHere plx(PLX), plt(PLT), vrh(VRH), puc(PUC), emp(EMP), pro(PRO), dts(DTS), dtx(DTX);
    PI = 1;
    // A keyword that reads a buffer without a lookup of its own never sees another line's row.
    DTS.clear();
    DTX.clear();
    EMP.clear();
    // Keywords may change RGTR for the later fields of a line, as ELEMENTOPEP does when it blanks
    // a project of ".". Taking the row again from RGT ends such changes with the line.
    RGTR->restore(RGT);
    // Blank again only what the last line wrote.
    if (LINE.size() != kLineWidth) {
        LINE.assign(kLineWidth, U' ');
    } else {
        // LINE_USED is the furthest column written. If the last line reached column 120, 120
        // characters are blanked instead of 5000; this holds only while every write to LINE also
        // raises LINE_USED.
        std::fill_n(LINE.begin(), LINE_USED, U' ');
    }
    LINE_USED = 0;
    const std::vector<PolicyField>* fields = policy_fields();
    // Without field rows the record stays empty, as cleared at the start.
    if (fields == nullptr) return;
    for (const PolicyField& field : *fields) {
        // Keywords and placement read the field's settings from the PLX buffer, so its row must be
        // back there before any of them runs.
        PLX.restore(field.row);
        PALABRA.clear();
        PLX_DESCRIPCION = field.description;
        DESC_UP = field.desc_up;
        NOM_UP = field.nom_up;
        // Runs before the branch, so a start routine that sets PALABRA replaces the default, while
        // a column without a branch goes to placement with it.
        Val_Defe();
        PI_ = 1;
        // A length below 1 still gives a window of one character; placement looks at the real
        // length again.
        PF_ = PLX.LONGITUD < 1 ? 1 : PLX.LONGITUD;
        const std::string& column = field.column;
        // With PSC_INI set, placement takes its piece out of the word later, so the window must
        // first cover the whole column. With LONGITUD 3 and PSC_INI 5, a word cut to 3 characters
        // would have nothing left at position 5.
        if (PLX.PSC_INI > 0 && !column.empty()) VRH_LONGITUD();
        if (VISUALIZAR != 0) {
            trace_line(" ");
            trace_line(" --INICIA CONFORMA Poltica " + PLX.POLITICA.str() + " Plx:Campo_Rel  " +
                       column + " PI# " + std::to_string(PI_) + " PF# " + std::to_string(PF_) +
                       " plx:nom_campo " + PLX.NOM_CAMPO.str());
        }
        if (const policy::ColumnBranch* b = field.branch) {
            // Must be set before the start routine runs, because start_column serves several
            // columns and reads the name from here.
            branch_field = b->column;
            (this->*(b->start))();
            // Each routine sees the word its predecessor left, so the order of the registry's list
            // is part of the result.
            for (const policy::KeywordRoutine& k : b->routines) policy::apply(*this, k);
        }
        placement();
    }
    // As the end of a read of the rows leaves it.
    rt::set_error(rt::kNoRecordAvailable);
    ARC_R = rt::clip(utf8(std::u32string_view(LINE).substr(0, LINE_USED)));
}

// The rows of a policy are read once and kept under its code, in CNS order, which is the order of
// the fields on the line. Null means that the query could not be sent.
const std::vector<ExportRun::PolicyField>* ExportRun::policy_fields() {
    const auto known = POLICY_FIELDS.find(politica);
    if (known != POLICY_FIELDS.end()) return &known->second;
    SQL = "Select * from PLX WHERE  PLX.POLITICA = " + FNSQLFMT(politica) + " ORDER BY PLX.CNS";
    if (!PLX.send_sql(SQL)) {
        rt::stop(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return nullptr;
    }
    std::vector<PolicyField> fields;
    while (PLX.next()) {
        PolicyField f;
        f.row = PLX.snapshot();
        f.description = PLX.DESCRIPCION.str();
        // Upper-case forms and the branch are worked out once per policy here, not again for every
        // field of every exported line.
        f.desc_up = rt::upper(rt::clip(f.description));
        f.nom_up = rt::upper(rt::clip(PLX.NOM_CAMPO.str()));
        f.column = rt::upper(rt::clip(PLX.CAMPO_REL.str()));
        f.branch = policy::branch_of(f.column);
        fields.push_back(std::move(f));
    }
    // A read that failed part way lays out this line with the rows it got, and is not kept.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        // The result points at a member, not at the local vector, so it outlives this call; the
        // next incomplete read overwrites it.
        PLX_UNKEPT = std::move(fields);
        return &PLX_UNKEPT;
    }
    return &POLICY_FIELDS.emplace(politica, std::move(fields)).first->second;
}

// Widens or narrows PF_ to the declared length of the source column. Every exit before the last
// line leaves PF_ at the field's own length.
void ExportRun::VRH_LONGITUD() {
    SQL = " SELECT * FROM VRH  WHERE  VRH.ARCHIVO = " + rt::clip(FNSQLFMT(PLT.PRIMARIO.str())) +
          " AND " + " VRH.NOMBRE_C = " + rt::clip(FNSQLFMT(PLX.CAMPO_REL.str()));
    if (!VRH.send_sql(SQL)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return;
    }
    const std::string table = rt::upper(rt::clip(PLT.PRIMARIO.str()));
    const std::string column = rt::upper(rt::clip(PLX.CAMPO_REL.str()));
    bool found = false;
    while (VRH.next()) {
        // The names are checked again without regard to case or trailing blanks, and the first row
        // that agrees on both is used.
        if (rt::upper(VRH.ARCHIVO.clip()) == table && rt::upper(VRH.NOMBRE_C.clip()) == column) {
            found = true;
            break;
        }
    }
    if (!found) {
        trace_always("VERIFIQUE VRH,  CAMPO " + PLX.CAMPO_REL.str() + " NO ENCONTRADO EN VRH " +
                     PLT.PRIMARIO.str());
        return;
    }
    // The length declared between "(" and the first "," (or ")").
    const std::string decl = VRH.TIPO_C.str();
    // For "DECIMAL(17,4)" a is 8 and b is 11, so two characters are taken from position 9: "17".
    // For "VARCHAR(20)" there is no comma, and the closing parenthesis gives "20". A type without
    // parentheses leaves PF_ as it was.
    const long a = rt::instring("(", decl);
    long b = rt::instring(",", decl);
    if (b == 0) b = rt::instring(")", decl);
    if (a == 0 || b <= a) return;
    const double n = rt::to_number(rt::sub(decl, a + 1, b - a - 1));
    if (n > 0) PF_ = static_cast<std::int32_t>(std::min(n, 5000.0));
}

// Writes PALABRA into LINE from column PI and moves PI to where the next field starts. It runs for
// empty words too, since their blanks keep the later fields in their columns.
void ExportRun::placement() {
    if (VISUALIZAR != 0) {
        trace_line(" FIN Plx:Campo_Rel " + rt::clip(PLX.CAMPO_REL.str()) + " PI# " +
                   std::to_string(PI_) + " PF# " + std::to_string(PF_) + " PSC_INI " +
                   std::to_string(PLX.PSC_INI) + " LNG_REL " + std::to_string(PLX.LNG_REL) +
                   " PI " + std::to_string(PI) + " LONGITUD " + std::to_string(PLX.LONGITUD) +
                   " PALABRA " + rt::clip(PALABRA));
    }
    // The piece is taken after the keywords have run, so PSC_INI and LNG_REL count within the
    // final word, not within the source column.
    if (PLX.PSC_INI > 0) PALABRA = rt::sub(rt::clip(PALABRA), PLX.PSC_INI, PLX.LNG_REL);
    long width = PLX.LONGITUD;
    if (width < 0) {
        trace_always(" Ancho negativo: el campo no toma columnas" + field_label(*this) + " ancho " +
                     std::to_string(width));
        width = 0;
    } else if (width > kRecordWordWidth) {
        trace_always(" Ancho mayor que 500: la palabra y blancos" + field_label(*this) + " ancho " +
                     std::to_string(width));
    }
    // The field's last column by its nominal width: PI 11 and width 5 give PF 15. With width 0, PF
    // is PI - 1, so the step to PF + 1 leaves PI unchanged.
    PF = static_cast<std::int32_t>(PI + width - 1);
    // Has to come after the piece is taken and before the word is measured: a word set here is not
    // sliced by PSC_INI, but is still limited to the field's width.
    account_table_keywords();
    // The word, at most 500 characters, blank beyond its text; a word of plain ASCII is
    // its own characters.
    const std::string_view clipped = rt::clip_view(PALABRA);
    bool plain = clipped.size() <= static_cast<std::size_t>(kRecordWordWidth);
    for (std::size_t i = 0; plain && i < clipped.size(); ++i) {
        const auto b = static_cast<unsigned char>(clipped[i]);
        plain = b != 0 && b < 0x80;
    }
    std::u32string wide;
    if (plain) {
        PALABRA.resize(clipped.size());
    } else {
        // The view points into PALABRA, so the characters must be copied out before PALABRA is
        // assigned again.
        wide = characters(rt::fit_at_most(clipped, kRecordWordWidth));
        PALABRA = utf8(wide);
    }
    // The size is in characters, so an accented letter fills one column although it takes two
    // bytes in UTF-8.
    const std::size_t word_size = plain ? PALABRA.size() : wide.size();
    const auto word_at = [&](std::size_t i) -> char32_t {
        return plain ? static_cast<char32_t>(static_cast<unsigned char>(PALABRA[i])) : wide[i];
    };
    // This keyword turns control characters such as tabs into blanks; %QUITAB% leaves blanks out,
    // so they take no column while the word is written.
    const bool blanks = has(*this, "%PONEBLANCOS%");
    const bool no_blanks = has(*this, "%QUITAB%");
    bool cut_at_end = false;
    if (!no_blanks && VISUALIZAR == 0) {
        // Every column of the width taken in turn, up to the line's end.
        const long room = static_cast<long>(kLineWidth) + 1 - PI;
        // Near the end only the remaining columns are filled: PI 4998 with width 5 leaves room for
        // 3, so columns 4998 to 5000 are written and the cut is reported below.
        const long n = std::min(width, room);
        cut_at_end = width > room;
        char32_t* at = LINE.data() + (PI - 1);
        for (long pos = 0; pos < n; ++pos) {
            char32_t c =
                pos < static_cast<long>(word_size) ? word_at(static_cast<std::size_t>(pos)) : U' ';
            if (blanks && c <= U' ') c = U' ';
            at[pos] = c;
        }
        if (n > 0) {
            LINE_USED = std::max(LINE_USED, static_cast<std::size_t>(PI - 1 + n));
            PI = static_cast<std::int32_t>(PI + n);
        }
    } else {
        // Does the same work one character at a time, because dropped blanks make source and
        // target positions differ, and the trace reports each column.
        for (long pos = 0; pos < width; ++pos) {
            char32_t c =
                pos < static_cast<long>(word_size) ? word_at(static_cast<std::size_t>(pos)) : U' ';
            if (blanks && c <= U' ') c = U' ';
            // Tested after the replacement above, so with both keywords a tab becomes a blank and
            // is then dropped.
            if (no_blanks && c == U' ') continue;
            if (PI > static_cast<long>(kLineWidth)) {
                cut_at_end = true;
                break;
            }
            LINE[static_cast<std::size_t>(PI - 1)] = c;
            LINE_USED = std::max(LINE_USED, static_cast<std::size_t>(PI));
            if (VISUALIZAR != 0)
                trace_line(" Arc:R[PI] " + std::to_string(PI) + " " + utf8(std::u32string(1, c)));
            ++PI;
        }
    }
    // PI has already moved, so the field's first column is worked back from PF. Testing PF also
    // reports a field that fitted only because its blanks were dropped.
    if (cut_at_end || PF > static_cast<long>(kLineWidth)) {
        trace_always(" Campo cortado en la columna 5000" + field_label(*this) + " columna " +
                     std::to_string(PF - width + 1) + " ancho " + std::to_string(width));
    }
    // Gives back the columns the word did not fill. A word of 4 in a width of 10 at column 11
    // leaves PI at 21; taking back 6 gives 15, right after the word.
    if (has(*this, "%SINESPACIO%")) {
        const long n = static_cast<long>(word_size);
        PI = static_cast<std::int32_t>(PI - (width - n));
        if (PI < 1) PI = 1;
    } else {
        // The next field starts after the nominal width even when %QUITAB% wrote fewer characters,
        // so the fixed columns hold.
        PI = PF + 1;
    }
    // Holds PI at one past the end, so later fields find no room instead of writing beyond LINE.
    if (PI > static_cast<long>(kLineWidth) + 1) PI = static_cast<std::int32_t>(kLineWidth + 1);
    if (VISUALIZAR != 0) {
        trace_line(" FIN Arc:Record " + rt::clip(utf8(LINE)) + " PI " + std::to_string(PI) +
                   " PF " + std::to_string(PF) + " PLX:CNS " + std::to_string(PLX.CNS) +
                   " PLX:CAMPO_REL " + PLX.CAMPO_REL.str() + " PLX:DESCRIPCION " +
                   PLX.DESCRIPCION.str());
    }
}

// Handles three descriptions, matched as a whole and not as part of a longer text. All depend on
// the CCTBl value for the line's account and this column: unless it is above zero, the word is
// cleared. LEERCTA with a positive value keeps the word it had.
void ExportRun::account_table_keywords() {
    const bool lee_cta = DESC_UP == "LEERCTA";
    const bool lee_ref = DESC_UP == "LEERDOCTO_REF";
    const bool nit_cco = DESC_UP == "NITCCOSTOS";
    if (!lee_cta && !lee_ref && !nit_cco) return;  // "OgenCBT" does nothing
    const std::string v =
        O_TRAEWAD("CCTBl", RGTR->COD_CONTABLE.clip(), "", "", rt::clip(PLX.CAMPO_REL.str()));
    const bool positive = !rt::clip(v).empty() && rt::to_number(v) > 0;
    if (!positive) {
        PALABRA.clear();
    } else if (lee_ref) {
        PALABRA = cut(*this, rt::num_text(DoctoRef));
        EvaluarNum();
        // Counts only the lines that print a reference: with DoctoRef at 41, this line takes 41
        // and the next one that qualifies takes 42.
        ++DoctoRef;
    } else if (nit_cco) {
        PALABRA = cut(*this, RGTR->CCOSTO.str());
        EvaluarNum();
    }
    if (VISUALIZAR != 0) {
        trace_line(" CCTBl " + rt::clip(PLX.DESCRIPCION.str()) + " valor " + v + " PALABRA " +
                   rt::clip(PALABRA));
    }
}

// ---- The words the column branches start from ------------------------------------------

void ExportRun::start_column() {
    // The policy and the record spell this column differently; other names are used as they come.
    const std::string field = branch_field == "FORMA_PAGO" ? "FORMAPAGO" : branch_field;
    PALABRA = cut(*this, RGTR->field_text(field));
}

void ExportRun::start_comprobante() {
    PALABRA = cut(*this, RGTR->COMPROBANTE.str());
    // A voucher set for the whole export takes precedence over the line's own.
    if (!TOSK::MOD.CBANTE.clip().empty()) PALABRA = cut(*this, TOSK::MOD.CBANTE.str());
    if (VISUALIZAR != 0) {
        trace_line(" COMPROBANTE RGT:Comprobante " + RGTR->COMPROBANTE.str() + " GLO:CBANTE " +
                   TOSK::MOD.CBANTE.str() + " PALABRA " + PALABRA);
    }
}

void ExportRun::start_documento() {
    PALABRA = cut(*this, RGTR->DOCUMENTO.str());
}

void ExportRun::start_cuenta() {
    Cod_contable = rt::fit_at_most(RGTR->COD_CONTABLE.str(), 30);
    const std::string side = RGTR->TIPO.clip();
    const bool debit = policy::one_of(side, {"D", "DB", "+", "1"});
    // Each side looks for the keyword of the opposite one: a debit line is blanked in a field
    // marked CtaCredito, any other line in a field marked CtaDebito. Thus two fields can carry the
    // debit and the credit account separately.
    if (has(*this, debit ? "CtaCredito" : "CtaDebito")) Cod_contable.clear();
    PALABRA = cut(*this, Cod_contable);
}

// Sets only the date parts and leaves PALABRA alone; fecha_texto builds its text from them, so it
// needs this to have run for the line.
void ExportRun::start_fecha() {
    const rt::Date d = RGTR->F_TRANS;
    ANO = static_cast<double>(rt::year_of(d));
    DIA = static_cast<double>(rt::day_of(d));
    MES = static_cast<double>(rt::month_of(d));
}

void ExportRun::fecha_texto() {
    if (PLX.LONGITUD == 6) {
        const std::string year = real_text(ANO);
        // For 2024 the text has 4 characters, so two are taken from position 3: "24". Any length
        // other than 6 gets the full year.
        const std::string yy = rt::sub(year, static_cast<long>(rt::char_count(year)) - 1, 2);
        PALABRA = policy::pic(*this, rt::to_number(yy), "N02");
    } else {
        PALABRA = policy::pic(*this, ANO, "N04");
    }
    PALABRA += policy::pic(*this, MES, "N02") + policy::pic(*this, DIA, "N02");
}

void ExportRun::start_docto_ref() {
    if (has(*this, "PERIODO%")) {
        PALABRA = cut(*this, TOSK::MOD.DESC_EXP.clip());
    } else {
        PALABRA = cut(*this, RGTR->DOCTO_REF.str());
    }
}

void ExportRun::start_idtercero() {
    PALABRA = cut(*this, RGTR->IDTERCERO.str());
}

void ExportRun::start_nit() {
    PALABRA = cut(*this, RGTR->NIT.str());
}

void ExportRun::start_cdg_ccf() {
    PALABRA = cut(*this, RGTR->NIT.str());
}

void ExportRun::start_valor() {
    const double v = has(*this, "VALORABS%") ? std::fabs(W_VALOR) : W_VALOR;
    // The number is cut as text, with sign and decimal point counting as characters, and only then
    // formatted.
    const std::string text = first(real_text(v), PLX.LONGITUD);
    PALABRA = policy::pic(*this, rt::to_number(text), "N-017.4");
}

// Only "CR" takes the credit path; any other side is treated as a debit. Mask "E" comes first,
// then the template's own texts, then the side as stored. With RESMASPLT at "S" a blank template
// text is used as well, which makes the word blank.
void ExportRun::start_tipo() {
    const std::string side = RGTR->TIPO.clip();
    const std::string debits = PLT.DEBITOS.clip();
    const std::string credits = PLT.CREDITOS.clip();
    const bool respect = rt::upper(rt::clip(S("Demla:RESMASPLT"))) == "S";
    const bool mask_e = rt::upper(rt::clip(S("Tosk:MasTipo"))) == "E";
    tipocta = side;
    if (side == "CR") {
        tipocta = "CR";
        if (mask_e) {
            tipocta = "CREDIT";
        } else if (!credits.empty() || respect) {
            tipocta = rt::upper(credits) == "HA" ? "HABER" : credits;
        }
    } else if (mask_e) {
        tipocta = "STANDARD";
    } else if (!debits.empty() || respect) {
        tipocta = rt::upper(debits) == "DE" ? "DEBE" : debits;
    }
    PALABRA = cut(*this, rt::clip(tipocta));
}

void ExportRun::start_ano() {
    const std::string year = RGTR->ANO.clip();
    // A length of 4 gives the whole year; otherwise its last two digits are taken, 2024 giving
    // "24", and then limited to the field's length.
    const std::string y = PLX.LONGITUD == 4
                              ? first(year, 4)
                              : rt::sub(year, static_cast<long>(rt::char_count(year)) - 1, 2);
    PALABRA = first(y, PLX.LONGITUD);
}

void ExportRun::start_mes() {
    PALABRA = policy::pic(*this, rt::to_number(first(RGTR->MES.str(), PLX.LONGITUD)), "N02");
}

void ExportRun::start_dia() {
    PALABRA = policy::pic(*this, rt::to_number(first(RGTR->DIA.str(), PLX.LONGITUD)), "N02");
}

void ExportRun::start_mes_n() {
    PALABRA = first(RGTR->MES_N.str(), PLX.LONGITUD);
}

void ExportRun::start_periodo_n() {
    PALABRA = first(RGTR->PERIODO_N.str(), PLX.LONGITUD);
}

void ExportRun::start_ccosto() {
    PALABRA = cut(*this, RGTR->CCOSTO.clip());
    if (VISUALIZAR != 0) trace_line(" ----A CCOSTO--> " + PALABRA);
}

void ExportRun::RevCCO_EQV() {
    if (!RGTR->CCO_EQV.clip().empty()) PALABRA.clear();
}

// Keeps the cost centre only for these account groups: 510506 has group "51" and keeps it, 110505
// has "11" and gets a blank word.
void ExportRun::InterUno() {
    const std::string group = policy::account_group(*this);
    PALABRA = policy::one_of(group, {"51", "52", "72", "73"}) ? RGTR->CCOSTO.clip() : "";
}

// Balance classes 1 and 2 take the equivalent cost centre, all others the line's own, whatever
// word the earlier routines left.
void ExportRun::RevCCO_ENC() {
    const std::string klass = policy::account_class(*this);
    PALABRA = policy::one_of(klass, {"1", "2"}) ? RGTR->CCO_EQV.clip() : RGTR->CCOSTO.clip();
    if (VISUALIZAR != 0) trace_line(" ----D CCOSTO--> " + PALABRA);
}

// Looks the fiscal code up as an account of PUC, so the word is that account's name, or blank when
// there is no such account.
void ExportRun::DscCod_Fiscal() {
    PUC.clear();
    PUC.CUENTA = RGTR->COD_FISCAL.clip();
    PALABRA = PUC.get(PUC.PUCLLAVE) ? cut(*this, PUC.NOMCUENTA.str()) : "";
}

void ExportRun::start_base() {
    PALABRA = cut(*this, real_text(rt::round_to(RGTR->BASE, 1)));
}

void ExportRun::start_factor() {
    PALABRA = cut(*this, real_text(RGTR->FACTOR));
}

void ExportRun::start_tasa() {
    PALABRA = cut(*this, real_text(has(*this, "%TASADIST%") ? TASADIST : RGTR->TASA));
}

void ExportRun::start_vlrotramnd() {
    PALABRA = cut(*this, real_text(RGTR->VLROTRAMND));
}

void ExportRun::start_horas() {
    PALABRA = cut(*this, real_text(RGTR->HORAS));
    // With W_horas above zero the computed factor, rounded to two decimals, replaces the line's
    // hours. It is not cut by PI_ and PF_; only placement limits it.
    if (W_horas > 0) {
        const double factor = CALCFACTORHORASEXP(*RGTR, W_horas, VISUALIZAR);
        NHORA = rt::round_to(factor, 0.01);
        PALABRA = real_text(NHORA);
        if (VISUALIZAR != 0) {
            trace_line(" NHORA$ " + real_text(NHORA) + " factorhoras$ " + real_text(factor));
        }
    }
}

void ExportRun::start_grupo() {
    PALABRA = cut(*this, RGTR->GRUPO.str());
    // Kept aside from the full group, so it does not depend on the window that cuts PALABRA.
    GRUPO_CIA = first(RGTR->GRUPO.str(), 2);
}

void ExportRun::start_ind_aplica() {
    PALABRA = cut(*this, RGTR->IND_APLICA.str());
    if (!has(*this, "NETO")) return;
    // Under NETO, indicator 5 stays "5"; otherwise the sign of debits less credits decides. 300
    // against 200 gives "1", while 200 against 200 gives zero and therefore "2".
    if (RGTR->IND_APLICA.clip() == "5") {
        tipocta = "5";
    } else {
        neto = tdb - tcr;
        tipocta = neto > 0 ? "1" : "2";
    }
    PALABRA = cut(*this, rt::clip(tipocta));
}

// Sets the index and value that the structure search works with, as DESC_ESTRUCT reports them. It
// must run while PALABRA still holds the level's code, before a description replaces it.
void ExportRun::nivel_estructura() {
    INDICE = "NIVEL";
    DATO = rt::clip(PALABRA);
}

}  // namespace DEMLA
