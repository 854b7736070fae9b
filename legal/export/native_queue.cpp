// The native voucher-line queue: each exported line taken as a native line (MCPTXT), its
// account checked against the chart, its module rows (PUCR) read, and the line accumulated
// into the voucher lines (QMCHH) or handed to the payables.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/cue.h"
#include "data/tables/ipfr.h"
#include "data/tables/puc.h"
#include "data/tables/pucr.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// Takes one exported line as fixed-column text (MCPTXT) and turns it into an entry of the voucher
// queue, adding its amounts to an entry already there when the keys match. PasarMCH is the entry
// point: it indexes the text, checks the account in PUC, normalises the side to DB or CR, and lets
// the account's PUCR rows send the line to PASAR_PCTO, to GRABTESORERIA or to neither. PASAR_PCTO
// builds a QmchhEntry, looks it up by queue_key and stores it as a PackedQmchh. The mcptxt readers
// depend on the offsets made by index_mcptxt, so any change to MCPTXT must keep those in step.
struct Column {
    int start;  // 1-based
    int width;
};

// The 49 fields of the native line at their columns (1143 characters in all).
constexpr Column kMcptxt[] = {
    {1, 1},    {2, 20},   {22, 20},  {42, 4},   {46, 2},    {48, 8},    {56, 20},
    {76, 20},  {96, 80},  {176, 16}, {192, 30}, {222, 20},  {242, 60},  {302, 20},
    {322, 10}, {332, 2},  {334, 4},  {338, 10}, {348, 10},  {358, 10},  {368, 10},
    {378, 4},  {382, 20}, {402, 20}, {422, 20}, {442, 20},  {462, 20},  {482, 20},
    {502, 20}, {522, 16}, {538, 20}, {558, 20}, {578, 2},   {580, 2},   {582, 15},
    {597, 16}, {613, 20}, {633, 20}, {653, 5},  {658, 30},  {688, 4},   {692, 1},
    {693, 20}, {713, 10}, {723, 20}, {743, 20}, {763, 180}, {943, 200}, {1143, 1},
};

std::string up_native_queue(std::string_view v) {
    return rt::upper(rt::clip(v));
}

// Cuts as well as pads, so the result is exactly n bytes: "11" at 4 gives "11" and two blanks,
// "110505" at 4 gives "1105".
std::string padded(const std::string& v, std::size_t n) {
    std::string s = v.substr(0, std::min(v.size(), n));
    s.resize(n, ' ');
    return s;
}

}  // namespace

// The full-width form of the key, 13 x 20 + 2 + 20 + 20 = 302 bytes. PASAR_PCTO uses it for the
// trace, while lookups use the shorter queue_key.
std::string QmchhEntry::key() const {
    std::string k;
    k.reserve(16 * 20);
    for (const std::string* f :
         {&COMPROBANTE, &CUENTA, &UBICACION, &IDTERCERO, &CCOSTO, &AREA, &DPTO, &GRUPO, &SUBGRUPO,
          &PRODUCTO, &SECCION, &SUCURSAL, &PROYECTO}) {
        k += padded(*f, 20);
    }
    k += padded(TIPO, 2);
    k += padded(N_CHEQUE, 20);
    k += padded(DIVISION, 20);
    return k;
}

namespace {

// The key's fields and their widths, in the key's order.
struct KeyField {
    std::string QmchhEntry::*field;
    std::size_t width;
};
// Must list the same fields, widths and order as key(). queue_key writes one length byte per entry
// here and QueueKeyLess reads as many, so both follow this table when it changes.
constexpr KeyField kKeyFields[] = {
    {&QmchhEntry::COMPROBANTE, 20}, {&QmchhEntry::CUENTA, 20},  {&QmchhEntry::UBICACION, 20},
    {&QmchhEntry::IDTERCERO, 20},   {&QmchhEntry::CCOSTO, 20},  {&QmchhEntry::AREA, 20},
    {&QmchhEntry::DPTO, 20},        {&QmchhEntry::GRUPO, 20},   {&QmchhEntry::SUBGRUPO, 20},
    {&QmchhEntry::PRODUCTO, 20},    {&QmchhEntry::SECCION, 20}, {&QmchhEntry::SUCURSAL, 20},
    {&QmchhEntry::PROYECTO, 20},    {&QmchhEntry::TIPO, 2},     {&QmchhEntry::N_CHEQUE, 20},
    {&QmchhEntry::DIVISION, 20},
};

// Every text of a queued line, in the order they are packed.
constexpr std::string QmchhEntry::*kTextFields[] = {
    &QmchhEntry::COMPROBANTE, &QmchhEntry::CUENTA,    &QmchhEntry::UBICACION,
    &QmchhEntry::IDTERCERO,   &QmchhEntry::CCOSTO,    &QmchhEntry::AREA,
    &QmchhEntry::DPTO,        &QmchhEntry::GRUPO,     &QmchhEntry::SUBGRUPO,
    &QmchhEntry::PRODUCTO,    &QmchhEntry::SECCION,   &QmchhEntry::SUCURSAL,
    &QmchhEntry::PROYECTO,    &QmchhEntry::TIPO,      &QmchhEntry::N_CHEQUE,
    &QmchhEntry::DIVISION,    &QmchhEntry::DOCUMENTO, &QmchhEntry::DETALLE,
    &QmchhEntry::MONEDA,      &QmchhEntry::CPTORETEN, &QmchhEntry::REFERENCIA2,
    &QmchhEntry::REFERENCIA1, &QmchhEntry::BANCO_G,   &QmchhEntry::SUCURSAL_G,
    &QmchhEntry::CTA_BCO_G,   &QmchhEntry::AUXILIAR,  &QmchhEntry::NIVEL,
    &QmchhEntry::IDSEDE,      &QmchhEntry::CNSPUC,    &QmchhEntry::CPTCONVENIO,
};

// A field that is not packed, such as one added to QmchhEntry but not to the table, gives the
// table's size, which text() turns into an empty view.
std::size_t text_index(std::string QmchhEntry::*field) {
    for (std::size_t i = 0; i < std::size(kTextFields); ++i)
        if (kTextFields[i] == field) return i;
    return std::size(kTextFields);
}

}  // namespace

// Each field cut to its width, after one byte with its length.
std::string QmchhEntry::queue_key() const {
    std::string k;
    k.reserve(64);
    for (const KeyField& f : kKeyFields) {
        const std::string& v = this->*f.field;
        const std::size_t n = std::min(v.size(), f.width);
        // Widths go up to 20, so the length fits in one byte. Account "110505" takes 7 bytes
        // instead of 20 and an empty field takes one zero byte. Values that differ only past their
        // width give the same key.
        k += static_cast<char>(n);
        k.append(v, 0, n);
    }
    return k;
}

bool QueueKeyLess::operator()(const std::string& a, const std::string& b) const {
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    // Both strings must come from queue_key: the loop reads 16 length bytes and what they announce
    // without looking at the strings' sizes, so a shorter string would be read past its end.
    for (std::size_t f = 0; f < std::size(kKeyFields); ++f) {
        const std::size_t la = *pa++, lb = *pb++;
        const std::size_t common = std::min(la, lb);
        if (common > 0) {
            // Bytes are compared as unsigned, so accented UTF-8 letters sort after ASCII whatever
            // the sign of char.
            const int c = std::memcmp(pa, pb, common);
            if (c != 0) return c < 0;
        }
        // The longer field's rest against the other's padding blanks.
        for (std::size_t i = common; i < la; ++i)
            if (pa[i] != ' ') return pa[i] < ' ';
        // Here b holds the longer field. With "11" against "1105" the common part is equal and the
        // '0' is above a blank, so "11" sorts first; "11" against "11" plus a blank ties and the
        // next field decides.
        for (std::size_t i = common; i < lb; ++i)
            if (pb[i] != ' ') return ' ' < pb[i];
        pa += la;
        pb += lb;
    }
    // All fields tie, so neither key is less and the two count as the same key, even if their
    // bytes differ by trailing blanks.
    return false;
}

PackedQmchh::PackedQmchh(const QmchhEntry& e)
    : VALOR(e.VALOR),
      CANTIDAD(e.CANTIDAD),
      TASA(e.TASA),
      VALOROTRO(e.VALOROTRO),
      VALORBASE(e.VALORBASE),
      PORCENTAJE(e.PORCENTAJE),
      FECHACTABLE(e.FECHACTABLE) {
    // ends_ has one slot per packed text, so adding a field to the table without raising kTexts
    // fails to compile.
    static_assert(std::size(kTextFields) == kTexts);
    // The total is summed first so that the joined string is allocated once.
    std::size_t total = 0;
    for (auto field : kTextFields) total += (e.*field).size();
    texts_.reserve(total);
    for (std::size_t i = 0; i < kTexts; ++i) {
        texts_ += e.*kTextFields[i];
        // Stores where each text ends; its start is the end of the one before. "N01" followed by
        // "110505" gives "N01110505" with ends 3 and 9, so the second text is the 6 bytes from 3.
        ends_[i] = static_cast<std::uint32_t>(texts_.size());
    }
}

std::string_view PackedQmchh::text(std::string QmchhEntry::*field) const {
    const std::size_t i = text_index(field);
    if (i >= kTexts) return {};
    const std::size_t from = i == 0 ? 0 : ends_[i - 1];
    // The view points into this entry's own texts_, so it must not outlive the entry.
    return std::string_view(texts_).substr(from, ends_[i] - from);
}

QmchhEntry PackedQmchh::unpacked() const {
    QmchhEntry e;
    std::size_t from = 0;
    for (std::size_t i = 0; i < kTexts; ++i) {
        // Walks the texts in the order the constructor packed them, so both loops have to use the
        // same table.
        e.*kTextFields[i] = std::string_view(texts_).substr(from, ends_[i] - from);
        from = ends_[i];
    }
    e.VALOR = VALOR;
    e.CANTIDAD = CANTIDAD;
    e.TASA = TASA;
    e.VALOROTRO = VALOROTRO;
    e.VALORBASE = VALORBASE;
    e.PORCENTAJE = PORCENTAJE;
    e.FECHACTABLE = FECHACTABLE;
    return e;
}

// The line's columns are characters: where each one starts among the UTF-8 bytes.
void ExportRun::index_mcptxt() {
    // Plain ASCII, eight bytes at a time: each character is its byte, no offsets needed.
    const std::size_t n = MCPTXT.size();
    {
        // Gathers the bits of every byte by OR; a top bit left set in any byte position means that
        // some byte is not ASCII. The last n % 8 bytes go in one at a time.
        std::uint64_t high = 0;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            // Copied rather than read through a cast pointer, since the text need not be aligned
            // for a 64-bit read.
            std::memcpy(&w, MCPTXT.data() + i, 8);
            high |= w;
        }
        for (; i < n; ++i) high |= static_cast<unsigned char>(MCPTXT[i]);
        mcptxt_ascii = (high & 0x8080808080808080ULL) == 0;
        if (mcptxt_ascii) {
            // Offsets from an earlier line are dropped, as the readers take the character number
            // itself as the byte position while mcptxt_ascii is set.
            mcptxt_offsets.clear();
            return;
        }
    }
    // Each byte that starts a character gives the next offset (the count moves past it).
    mcptxt_offsets.resize(n + 1);
    std::size_t* out = mcptxt_offsets.data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(MCPTXT.data());
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Written for every byte, but k moves only past a byte that starts a character, so the
        // slot written by a continuation byte is overwritten by the next character. For "ñ1",
        // three bytes, the offsets come out as 0, 2 and, from the line after the loop, 3.
        out[k] = i;
        k += (bytes[i] & 0xC0) != 0x80 ? 1 : 0;
    }
    // The closing offset is the size in bytes. It lets the last character's end be read like any
    // other, and is why mcptxt_chars subtracts one.
    out[k++] = n;
    mcptxt_offsets.resize(k);
}

std::size_t ExportRun::mcptxt_chars() const {
    if (mcptxt_ascii) return MCPTXT.size();
    return mcptxt_offsets.empty() ? 0 : mcptxt_offsets.size() - 1;
}

std::size_t ExportRun::mcptxt_byte(std::size_t character) const {
    return mcptxt_ascii ? character : mcptxt_offsets[character];
}

std::string ExportRun::mcptxt(int field) const {
    const auto width = static_cast<std::size_t>(kMcptxt[field - 1].width);
    const std::string_view text = mcptxt_text(field);
    // Unlike mcptxt_text, this returns the field at its full width, so callers can cut it at fixed
    // positions even when the line is short.
    std::string v(text);
    // As many blanks as the field's characters the text lacks.
    const auto first = static_cast<std::size_t>(kMcptxt[field - 1].start - 1);
    const std::size_t chars = mcptxt_chars();
    // Counted in characters, not bytes, or an accented letter would cost a blank. In a
    // 30-character line, the 20-wide field at column 22 holds 30 - 21 = 9 characters and gets 11
    // blanks.
    const std::size_t held = first >= chars ? 0 : std::min(chars, first + width) - first;
    v.append(width - held, ' ');
    return v;
}

std::string_view ExportRun::mcptxt_text(int field) const {
    const Column& c = kMcptxt[field - 1];
    const auto width = static_cast<std::size_t>(c.width);
    const auto first = static_cast<std::size_t>(c.start - 1);
    const std::size_t chars = mcptxt_chars();
    // A field that starts beyond the end of a short line is empty, and the offsets are not
    // touched.
    if (first >= chars) return {};
    const std::size_t last = std::min(chars, first + width);
    return std::string_view(MCPTXT).substr(mcptxt_byte(first),
                                           mcptxt_byte(last) - mcptxt_byte(first));
}

// A number from its text: blanks around it allowed, anything else reads 0.
double ExportRun::mcptxt_number(int field) const {
    const std::string t = rt::trim(mcptxt_text(field));
    if (t.empty()) return 0;
    std::size_t i = 0;
    if (t[0] == '-' || t[0] == '+') ++i;
    // At least one digit is required, so "-" or "." alone reads 0. A second point or a thousands
    // comma also gives 0: "1250.50" is read, "1,250" is not.
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch >= '0' && ch <= '9') {
            digits = true;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            return 0;
        }
    }
    return digits ? rt::to_number(t) : 0;
}

std::string ExportRun::gp(std::string_view id) const {
    std::string per_payroll;
    per_payroll.reserve(id.size() + 2);
    per_payroll.append(id).append("+N");
    // The setting with the suffix "+N" wins whenever it exists, even if its value is blank; only
    // its absence falls back to the plain name.
    if (const auto it = settings.find(per_payroll); it != settings.end()) return it->second;
    return S(id);
}

// The account of PUC's buffer read into it, once per account while the lines are queued:
// nothing changes PUC before the procedures run, but the account procedure of mode 3. An
// account that is not there is looked for again each time.
bool ExportRun::queued_account() {
    if (NATIVA == 3) return PUC.get(PUC.PUCLLAVE);
    const std::string account = PUC.CUENTA.str();
    auto it = queued_accounts.find(account);
    if (it != queued_accounts.end()) {
        // Puts back the buffer as it was when the account was first read, so callers find PUC
        // filled just as after a get.
        PUC.restore(it->second);
        return true;
    }
    if (!PUC.get(PUC.PUCLLAVE)) return false;
    queued_accounts.emplace(account, PUC.snapshot());
    return true;
}

void ExportRun::PasarMCH() {
    if (N("Tosk:Sologenera") == 2 || gp("Tosk:Sologenera") == "2") return;
    // Has to come before the first mcptxt_text call, which would otherwise cut this line with the
    // offsets of the previous one.
    index_mcptxt();
    CUENTA = rt::clip(mcptxt_text(McptxtField::CUENTA));
    if (NATIVA == 3) {
        // In mode 3 the account procedure runs before the lookup below, so that the lookup sees
        // what the procedure left in PUC.
        STORE_PUC();
        if (!last_call_ok) {
            ERROR_CUENTA = 1;
            office_problem("La cuenta " + CUENTA +
                           " no se pudo pasar al libro contable de la compañía: revísela en ese "
                           "libro y exporte de nuevo");
            if (VISUALIZAR != 0) {
                trace_line(" PasarMCH ERROR ACTUALIZANDO CUENTA " + CUENTA + "  CON STORE " +
                           rt::clip(S("Puc:CnsPUC")) + " - REVISE ");
            }
            return;
        }
    }
    // Mode 5 skips the lookup, so an account that is not in PUC does not stop the line there.
    if (NATIVA != 5) {
        PUC.clear();
        PUC.CUENTA = CUENTA;
        if (!queued_account()) {
            if (VISUALIZAR != 0) {
                trace_line(" PasarMCH ERROR NO ENCUENTRA CUENTA " + CUENTA +
                           " EN LA TABLA PUC - REVISE ");
            }
            office_problem("La cuenta " + CUENTA +
                           " no está en el plan único de cuentas: agréguela, o corrija la cuenta "
                           "de los conceptos que se contabilizan en ella y vuelva a contabilizar "
                           "el mes");
            ERROR_CUENTA = 1;
            return;
        }
    }
    // The side: "D", "DB", "+" and "1" are debits, anything else a credit.
    const std::string side = rt::clip(mcptxt_text(McptxtField::TIPO));
    // The normalised side is written back into the line, and PASAR_PCTO later reads TIPO from it.
    // Lines marked "D" and "1" therefore share the key part "DB".
    const bool debit = side == "D" || side == "DB" || side == "+" || side == "1";
    const std::size_t chars = mcptxt_chars();
    if (mcptxt_ascii) {
        // Blanks, then the side's two letters as characters 332 and 333: still plain ASCII.
        if (chars < 1143) MCPTXT.append(1143 - chars, ' ');
        MCPTXT.replace(331, 2, debit ? "DB" : "CR");
    } else {
        if (chars < 1143) {
            // Blanks: a character each.
            const std::size_t from = MCPTXT.size();
            MCPTXT.append(1143 - chars, ' ');
            // Removes the old closing offset, since the first blank now starts there. Adding 2
            // blanks to 100 bytes pushes 100, 101 and 102, the last being the new closing offset.
            mcptxt_offsets.pop_back();
            for (std::size_t i = from; i <= MCPTXT.size(); ++i) mcptxt_offsets.push_back(i);
        }
        // Characters 332 and 333 become the side's two letters, a byte each.
        const std::size_t side_at = mcptxt_offsets[331], side_end = mcptxt_offsets[333];
        MCPTXT.replace(side_at, side_end - side_at, debit ? "DB" : "CR");
        mcptxt_offsets[332] = side_at + 1;
        // Moves the rest by the change in length. With the side at bytes 340 to 343, the offset
        // 343 becomes 343 - 343 + 340 + 2 = 342. Subtracting side_end first cannot wrap, since
        // these offsets start at it.
        for (std::size_t k = 333; k < mcptxt_offsets.size(); ++k)
            mcptxt_offsets[k] = mcptxt_offsets[k] - side_end + side_at + 2;
    }

    restrictions_taken = 0;
    std::string sql = "SELECT * FROM PUCR (Nolock)  WHERE  PUCR.CUENTA  = " + FNSQLFMT(CUENTA);
    // Credit-note rows stay out of the list unless the setting is "S".
    if (up_native_queue(gp("Tosk:MnjNC")) != "S") {
        sql += std::string(" AND ") + " PUCR.INDMODULO <> " + FNSQLFMT("NotaCredito");
    }
    sql += " ORDER BY PUCR.INDMODULO";
    SQL = sql;
    if (VISUALIZAR != 0) trace_line("* FILTRADo PUCR " + sql);
    rt::OpenedHere pucr(PUCR);
    if (!PUCR.send_sql(sql)) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return;
    }
    // The rows first: the routines below send statements of their own.
    struct Row {
        std::string module, voucher;
        rt::RecordSnapshot record;  // the payables read it from the buffer
    };
    std::vector<Row> rows;
    while (PUCR.next()) {
        rows.push_back({PUCR.INDMODULO.clip(), PUCR.COMPROBANTE.clip(), PUCR.snapshot()});
    }
    // The "+N" setting is chosen by being present, not by its value, so a blank one still hides
    // the "+C" setting.
    const std::string rule = up_native_queue(
        settings.count("Tosk:PorCBTE+N") != 0 ? S("Tosk:PorCBTE+N") : S("Tosk:PorCBTE+C"));
    const std::string voucher = up_native_queue(TOSK::MOD.COMPROBANTE.str());
    for (const Row& row : rows) {
        // A routine called for an earlier row may have stopped the run, in which case the
        // remaining rows are left alone.
        if (failed) return;
        const std::string rv = up_native_queue(row.voucher);
        bool taken = true;
        // For voucher N01 and rows with a blank voucher, N01 and N02: "S" takes the first two, "E"
        // only N01, "B" only the blank one, and any other rule takes all three.
        if (rule == "S") {
            taken = rv.empty() || rv == voucher;
        } else if (rule == "E") {
            taken = !rv.empty() && rv == voucher;
        } else if (rule == "B") {
            taken = rv.empty();
        }
        if (!taken) continue;
        // Counted before the voucher mark and the module are tested, so a row that then does
        // nothing still keeps the line from the default route after the loop.
        ++restrictions_taken;
        LOC_COMPROBANTE = "%" + rt::clip(mcptxt_text(McptxtField::COMPROBANTE));
        // The "%" is not a wildcard. A row voucher without one applies to the line; one that
        // contains it must equal "%" plus the line's voucher, as "%N01" does for N01.
        const bool applies =
            row.voucher.find('%') == std::string::npos || rt::clip(row.voucher) == LOC_COMPROBANTE;
        if (applies) {
            const std::string module = up_native_queue(row.module);
            if (module == "CONTABILIDAD") {
                PASAR_PCTO();
            } else if (module == "NOTACREDITO" || module == "CXP" || module == "CXC") {
                MODULO = module;
                // The loop that read the rows has moved the buffer on, so this row is put back
                // before the payables read it.
                PUCR.restore(row.record);
                GRABTESORERIA();
            }
        } else if (VISUALIZAR != 0) {
            trace_line("    --ESTA CUENTA PUCR:CUENTA " + CUENTA + " PUCR:INDMODULO " + row.module +
                       " PUCR:COMPROBANTE " + row.voucher + " LOC:COMPROBANTE " + LOC_COMPROBANTE +
                       " MCPTXT:COMPROBANTE " + rt::clip(mcptxt_text(McptxtField::COMPROBANTE)) +
                       " Tosk:Por_CBTE " + rule + " ESTA CUENTA SE CICLIO");
        }
    }
    if (VISUALIZAR != 0) trace_line(" PCPR# " + std::to_string(restrictions_taken));
    // An account with no row accepted by the rule goes to the voucher queue.
    if (restrictions_taken <= 0) PASAR_PCTO();
}

void ExportRun::PASAR_PCTO() {
    // Starts from an empty record so that nothing of the previous line remains in it.
    PCTO = PctoRecord{};
    PCTO.UBICACION = rt::clip(mcptxt_text(McptxtField::UBICACION));
    PCTO.IDTERCERO = rt::clip(mcptxt_text(McptxtField::IDTERCERO));
    PCTO.CCOSTO = rt::clip(mcptxt_text(McptxtField::CCOSTO));
    PCTO.AREA = rt::clip(mcptxt_text(McptxtField::AREA));
    PCTO.DPTO = rt::clip(mcptxt_text(McptxtField::DPTO));
    PCTO.GRUPO = rt::clip(mcptxt_text(McptxtField::GRUPO));
    PCTO.SUBGRUPO = rt::clip(mcptxt_text(McptxtField::SUBGRUPO));
    PCTO.PRODUCTO = rt::clip(mcptxt_text(McptxtField::PRODUCTO));
    PCTO.SECCION = rt::clip(mcptxt_text(McptxtField::SECCION));
    PCTO.SUCURSAL = rt::clip(mcptxt_text(McptxtField::SUCURSAL));
    PCTO.PROYECTO = rt::clip(mcptxt_text(McptxtField::PROYECTO));
    PCTO.NIVEL = rt::clip(mcptxt_text(McptxtField::NIVEL));
    PCTO.DIVISION = rt::clip(mcptxt_text(McptxtField::DIVISION));
    // Zero makes VERREF look up the indexes by account rather than by IMPUTACION.
    index_count = 0;
    VERREF();
    if (failed) return;

    // The texts of PCTO are clipped already: upper-cased as they are.
    QmchhEntry e;
    e.COMPROBANTE = up_native_queue(mcptxt_text(McptxtField::COMPROBANTE));
    e.CUENTA = up_native_queue(rt::fit_at_most(mcptxt_text(McptxtField::CUENTA), 20));
    // The index fields are taken from PCTO and not from the text again, so a change made to PCTO
    // during VERREF reaches both the key and the stored line.
    e.UBICACION = rt::upper(PCTO.UBICACION);
    e.IDTERCERO = rt::upper(PCTO.IDTERCERO);
    e.CCOSTO = rt::upper(PCTO.CCOSTO);
    e.AREA = rt::upper(PCTO.AREA);
    e.DPTO = rt::upper(PCTO.DPTO);
    e.GRUPO = rt::upper(PCTO.GRUPO);
    e.SUBGRUPO = rt::upper(PCTO.SUBGRUPO);
    e.PRODUCTO = rt::upper(PCTO.PRODUCTO);
    e.SECCION = rt::upper(PCTO.SECCION);
    e.SUCURSAL = rt::upper(PCTO.SUCURSAL);
    e.PROYECTO = rt::upper(PCTO.PROYECTO);
    e.NIVEL = rt::upper(PCTO.NIVEL);
    e.DIVISION = rt::upper(PCTO.DIVISION);
    e.TIPO = rt::clip(mcptxt_text(McptxtField::TIPO));
    // Each cheque of the cheque account stays a line of its own.
    const bool cheque_account = up_native_queue(S("Tosk:MjN_cheque+C")) == "S" &&
                                up_native_queue(CUENTA) == up_native_queue(S("Tosk:CuentaCHQ")) &&
                                !up_native_queue(CUENTA).empty();
    // For other accounts the number stays out of the key, so lines that differ only in their
    // cheque are added together.
    if (cheque_account) e.N_CHEQUE = up_native_queue(mcptxt_text(McptxtField::N_CHEQUE));
    // Taken before the rest of the entry is filled, and N_CHEQUE changes further down, so it must
    // not be computed again later. NIVEL is not part of it: lines that differ only there share an
    // entry.
    const std::string key = e.queue_key();
    const std::string shown_key = VISUALIZAR != 0 ? rt::clip(e.key()) : std::string();

    const bool per_employee = up_native_queue(gp("Tosk:mcpxemp")) == "S";
    const bool by_document = !per_employee && rt::clip(S("Ruxo:TpNativa")) == "X";
    const bool by_employee =
        per_employee && (NATIVA == 2 || NATIVA == 4 || NATIVA == 5 || NATIVA == 6);
    const std::string document = up_native_queue(mcptxt_text(McptxtField::DOCUMENTO));
    const std::string employee = rt::clip(rgt("EMPLEADO"));
    // Several entries can share a key when lines are also told apart by document or employee. With
    // neither condition on, the first one found takes the amounts.
    auto range = QMCHH.equal_range(key);
    auto found = QMCHH.end();
    for (auto it = range.first; it != range.second; ++it) {
        if (by_document && it->second.text(&QmchhEntry::DOCUMENTO) != document) continue;
        // In modes 2 and 4 this works because a new entry stores the employee in REFERENCIA1
        // below; the two must stay in the same form.
        if (by_employee && it->second.text(&QmchhEntry::REFERENCIA1) != employee) continue;
        found = it;
        break;
    }
    const double value = mcptxt_number(McptxtField::VALOR);
    const double base = mcptxt_number(McptxtField::VALORBASE);
    const double share = mcptxt_number(McptxtField::PORCENTAJE);
    if (found != QMCHH.end()) {
        // Only these three amounts accumulate: 1000 and then 250 leave VALOR at 1250, while the
        // detail, quantity and references stay those of the first line.
        found->second.VALOR += value;
        found->second.VALORBASE += base;
        found->second.PORCENTAJE += share;
        if (VISUALIZAR != 0) {
            trace_line(" MODIFICA QMCHH PUT, CUENTA " + shown_key + " " +
                       rt::num_text(found->second.VALOR) + " " +
                       rt::num_text(found->second.VALORBASE));
        }
        return;
    }
    e.N_CHEQUE.clear();
    e.DOCUMENTO = document;
    CUE.clear();
    CUE.COMPANIA = up_native_queue(GLO.CIAUSR.str());
    CUE.CUENTA = e.CUENTA;
    {
        rt::OpenedHere cue(CUE);
        // A failed read leaves the buffer cleared, so the withholding test below sees blank fields
        // and the concept comes from the line.
        if (!CUE.get(CUE.CUELLAVE)) CUE.clear();
    }
    e.DETALLE = rt::clip(mcptxt_text(McptxtField::DETALLEMCH));
    e.VALOR = value;
    e.CANTIDAD = mcptxt_number(McptxtField::CANTIDAD);
    e.MONEDA = rt::clip(mcptxt_text(McptxtField::MONEDA));
    e.TASA = mcptxt_number(McptxtField::TASA);
    e.VALOROTRO = mcptxt_number(McptxtField::VALOROTRO);
    e.VALORBASE = base;
    e.PORCENTAJE = share;
    const std::string withholding = CUE.INDRETENCION.clip();
    if (withholding == "1" || up_native_queue(withholding) == "S")
        e.CPTORETEN = CUE.CPTORETEN.clip();
    // The chart's withholding concept has priority; the line's own is used when the account is not
    // marked or its concept is blank.
    if (e.CPTORETEN.empty()) e.CPTORETEN = rt::clip(mcptxt_text(McptxtField::CPTORETEN));
    if (!per_employee && (NATIVA == 5 || NATIVA == 6)) {
        e.REFERENCIA1 = rt::clip(mcptxt_text(McptxtField::REFERENCIA1));
        e.REFERENCIA2 = rt::clip(mcptxt_text(McptxtField::REFERENCIA2));
    } else if (per_employee && (NATIVA == 2 || NATIVA == 4)) {
        e.REFERENCIA1 = employee;
        e.REFERENCIA2 = NATIVA == 2 ? rt::clip(rgt("OFICIO")) : std::string();
        CARGAR_CPT();
        e.CPTCONVENIO =
            rt::fit_at_most(rt::clip(rgt("CONCEPTO")) + " " + CPT.DESCRIPCION.clip(), 30);
    } else {
        e.REFERENCIA1 = rt::clip(mcptxt_text(McptxtField::REFERENCIA1MCH));
        e.REFERENCIA2 = rt::clip(mcptxt_text(McptxtField::REFERENCIA2MCH));
    }
    // Comes after the branches above because it replaces whatever REFERENCIA2 they set.
    if (cheque_account) e.REFERENCIA2 = up_native_queue(mcptxt_text(McptxtField::N_CHEQUE));
    e.BANCO_G = rt::clip(mcptxt_text(McptxtField::BANCO_G));
    e.SUCURSAL_G = rt::clip(mcptxt_text(McptxtField::SUCURSAL_G));
    e.CTA_BCO_G = rt::clip(mcptxt_text(McptxtField::CTA_BCO_G));
    e.N_CHEQUE = rt::clip(mcptxt_text(McptxtField::N_CHEQUE));
    e.IDSEDE = rt::clip(mcptxt_text(McptxtField::IDSEDE));
    e.CNSPUC = rt::clip(mcptxt_text(McptxtField::CNSPUC));
    if (up_native_queue(S("Tosk:MnjFechCont+C")) == "S") {
        // Read at full width so the cuts by position stay within the text. The field holds four
        // digits of year, two of month and two of day, while make_date gets month, day, year.
        const std::string d = mcptxt(McptxtField::FECHACTABLE);
        e.FECHACTABLE = rt::make_date(static_cast<long>(rt::to_number(d.substr(4, 2))),
                                      static_cast<long>(rt::to_number(d.substr(6, 2))),
                                      static_cast<long>(rt::to_number(d.substr(0, 4))));
    }
    if (VISUALIZAR != 0) {
        trace_line(" MODIFICA QMCHH ADD, CUENTA " + shown_key + " " + rt::num_text(e.VALOR) + " " +
                   rt::num_text(e.VALORBASE) + " " + rt::error_text() + " " +
                   std::to_string(e.FECHACTABLE.day_number()) + " " + e.N_CHEQUE);
    }
    // Keyed by the key of the lookup: a cheque of the cheque account under its own number.
    QMCHH.emplace(key, PackedQmchh(e));
}

void ExportRun::VERREF() {
    if (VISUALIZAR != 0) {
        trace_line("VERREF LOC:INDICES " + rt::clip(INDICES) + " NATIVA " + std::to_string(NATIVA));
    }
    // Cleared before the return for modes 2 to 6, so those modes go on with no required indexes
    // instead of the previous line's.
    INDICES.clear();
    if (NATIVA >= 2 && NATIVA <= 6) return;
    if (index_count == 0) {
        // Set just before INDICESCUI so that the index lookup works on this line's account.
        MCPTXT_CUENTA = CUENTA;
        INDICESCUI();
        if (failed) return;
    } else {
        const std::string sql =
            "SELECT * FROM IPFR  WHERE  IPFR.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND " +
            " IPFR.IMPUTACION = " + FNSQLFMT(IMPUTACION) + " ORDER BY IPFR.INDICE";
        if (VISUALIZAR != 0) trace_line(" FILTRADO DEL CUI " + sql);
        rt::OpenedHere ipfr(IPFR);
        if (!IPFR.send_sql(sql)) {
            stop_run(std::to_string(rt::error_code()) + " IPFR " + rt::driver_message());
            return;
        }
        while (IPFR.next()) {
            // Blank names are skipped and the others are joined in upper case with no separator:
            // "Area" and "Nivel" give "AREANIVEL".
            if (!IPFR.INDICE.clip().empty())
                INDICES = rt::clip(INDICES) + up_native_queue(IPFR.INDICE.str());
        }
    }
    VERIFICAINDICES();
}

void ExportRun::STORE_PUC() {
    const std::string procedure = rt::clip(S("Puc:CnsPUC"));
    // The company code is turned into a number and formatted before it goes into the statement, so
    // it is passed unquoted.
    const std::string company =
        rt::format_number(rt::to_number(GLO.CIAUSR.clip()), "N2", rt::PictureForm::Policy);
    const std::string sql = "EXEC " + procedure + " " + company;
    SQL = sql;
    const std::string error = call_procedure(PUC, procedure, sql);
    // A failure is only traced here. The caller decides what it means by testing last_call_ok as
    // soon as this returns.
    if (!error.empty()) {
        trace_always(" ACTUALIZAR PUC Error ejecualizar procedimiento  " + procedure + " " +
                     company + " " + error + " " + std::to_string(rt::error_code()));
    }
    if (VISUALIZAR != 0) trace_line("STORE PUC " + PUC.last_sql());
}

}  // namespace DEMLA
