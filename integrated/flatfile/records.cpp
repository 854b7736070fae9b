/*
 * Describes fixed-width text lines as named fields and moves values in and out of them by
 * character position. Each layout function builds its table once through lay(), which derives the
 * positions from the field lengths and checks the total. PilaRecord keeps a line as code points,
 * so one position is one element even with accented letters; assign and set decode UTF-8 on the
 * way in, text and get encode it on the way out. set and get count on the record already having
 * its layout's full width, which assign gives it. field_of reads a field straight from a text line
 * without building a record.
 */
#include "integrated/flatfile/records.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/text.h"

namespace TOSK4 {

namespace {

// One row of a layout table. It has no position, because lay() works it out from the rows before
// it; adding, removing or resizing a row therefore moves all the fields that follow.
struct Spec {
    const char* name;
    std::size_t len;
    PilaKind kind;
};
// Short names for the table rows below. The kind is just stored with the field: set() and get() do
// not look at it, so it brings no zero filling or conversion.
constexpr PilaKind T = PilaKind::Text, N = PilaKind::Number, R = PilaKind::Rate, D = PilaKind::Date;

// The layout of fields laid end to end from position 1.
PilaLayout lay(const char* name, std::size_t width, std::initializer_list<Spec> specs) {
    PilaLayout l{name, width, {}};
    // Positions are 1-based. In T1NW the lengths 2, 5 and 200 put the first three fields at 1, 3
    // and 8, and the fourth at 208.
    std::size_t pos = 1;
    for (const Spec& s : specs) {
        l.fields.push_back({s.name, pos, s.len, s.kind});
        pos += s.len;
    }
    // After the last field `pos` is one past the end, so T1NW finishes at 360 for a width of 359.
    // A wrong length in a table throws the first time its layout is asked for, before a line can
    // be built with shifted fields.
    if (pos - 1 != width) throw std::logic_error(std::string("layout ") + name + " mal medido");
    return l;
}

}  // namespace

// Looks the name up from the first field on; the match is exact, including case. An unknown name
// throws, so a misspelt field cannot pass for a blank one. The result refers into this layout and
// is valid as long as the layout is.
const PilaField& PilaLayout::field(std::string_view n) const {
    for (const PilaField& f : fields) {
        if (n == f.name) return f;
    }
    throw std::logic_error("campo " + std::string(n) + " no existe en " + name);
}

namespace {

// UTF-8 to code points; a byte that starts no character stands for itself.
void decode(std::string_view s, std::u32string& out) {
    // No step in the loop header: `i` advances by the length of the character just read.
    // Characters are appended to `out`, so callers clear it first.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A continuation byte met here, 0x80 to 0xBF, fits no pattern and is taken alone.
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
        // A character cut off by the end of the text is taken byte by byte, which keeps the reads
        // below inside `s`. A final 0xC3 on its own becomes code point 0xC3.
        if (i + n > s.size()) n = 1;
        // Keeps the value bits of the first byte: all of them for a single byte, else the low 5, 4
        // or 3.
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // Each further byte adds six bits. "Ñ" is 0xC3 0x91: 0xC3 leaves 3, then 3 * 64 + 17 =
        // 209, which is 0xD1.
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
}
// The reverse of decode, also appending to `out`. The limits 0x80, 0x800 and 0x10000 are where 7,
// 11 and 16 bits stop being enough. 0xD1 takes the second branch and gives 0xC0 | 3 = 0xC3 and
// 0x80 | 0x11 = 0x91.
void encode(std::u32string_view s, std::string& out) {
    for (const char32_t cp : s) {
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
}

}  // namespace

// Replaces the whole record with a line and brings it to the layout's width.
void PilaRecord::assign(std::string_view utf8) {
    chars.clear();
    decode(utf8, chars);
    // Counted in characters, not bytes. For T1NW, a line of 200 characters gains 159 blanks and
    // one of 400 loses its last 41.
    chars.resize(layout->width, U' ');
}

std::string PilaRecord::text() const {
    std::string out;
    // Reserves one byte per character, the least the text can need; accented letters make it grow
    // past that. The trailing blanks of the record are kept in the result.
    out.reserve(chars.size());
    encode(chars, out);
    return out;
}

// Overwrites one field, left-justified and filled with blanks whatever its kind: "12" in a
// five-character number field is stored as "12   ", not "00012". A caller that needs leading zeros
// has to pass them.
void PilaRecord::set(const PilaField& f, std::string_view value) {
    // Kept between calls so its memory is reused, one per thread so that threads do not share it.
    // It still holds the previous value, hence the clear.
    thread_local std::u32string v;
    v.clear();
    decode(value, v);
    // Cut or padded to exactly the field's length, so the replacement below neither lengthens the
    // record nor moves later fields.
    v.resize(f.len, U' ');
    // From 1-based position to 0-based index: a field at 3 with length 5 covers indexes 2 to 6.
    // The field must come from this record's own layout, since the same name can lie elsewhere in
    // another one.
    chars.replace(f.pos - 1, f.len, v);
}

// Returns the field at its full length with its padding blanks, so a caller comparing values has
// to clip it. The view avoids copying the record.
std::string PilaRecord::get(const PilaField& f) const {
    std::string out;
    encode(std::u32string_view(chars).substr(f.pos - 1, f.len), out);
    return out;
}

// An empty code is accepted when no risks are paid. A code that is present must be exactly seven
// digits in either case: "0123456" fits, while "123456" and seven blanks do not. Seven is also the
// length of ACT_ECON in the T2NW layout.
bool activity_code_fits(std::string_view activity, bool pays_risks) {
    if (activity.empty()) return !pays_risks;
    return activity.size() == 7 && std::all_of(activity.begin(), activity.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
}

// Takes the field by character position from a UTF-8 line and brings it to its full length, so a
// line that ends before or inside the field gives blanks for the missing part.
std::string field_of(std::string_view line, const PilaField& f) {
    return rt::fit_fixed(rt::sub(line, static_cast<long>(f.pos), static_cast<long>(f.len)), f.len);
}

// The static is built on the first call, safely even if several threads arrive together, and the
// reference stays good for the rest of the program. If lay() throws, the static remains unbuilt
// and the next call tries again. The other layout functions work the same way.
const PilaLayout& t1nw_layout() {
    static const PilaLayout l =
        lay("T1NW", 359, {{"TIPO_DE_REGISTRO", 2, T},  {"SECUENCIA", 5, N},
                          {"RAZON_SOCIAL", 200, T},    {"TIPO_DOC", 2, T},
                          {"NUM_IDENTIFICA", 16, T},   {"DIGITO_VER", 1, T},
                          {"CORRECCION", 1, T},        {"NRO_FORMULARIO", 10, T},
                          {"FECHA_CORRECCION", 10, T}, {"FORMA_PRESENTACION", 1, T},
                          {"CODIGO_SUCURSAL", 10, T},  {"NOMBRE_SUCURSAL", 40, T},
                          {"COD_ARP", 6, T},           {"PERIODO_APORTES", 7, T},
                          {"PERIODO_SALUD", 7, T},     {"NUMRO_RADICACION", 10, T},
                          {"FECHA_PAGO", 10, T},       {"TOTAL__EMP", 5, N},
                          {"TOTAL_NOMINA", 12, N},     {"TIPO_APORTANTE", 2, T},
                          {"COD_OPERADOR", 2, T}});
    return l;
}

// The row order is the line's layout. The fifteen one-character marks from ING to VCT fill
// positions 137 to 151, the amounts and rates follow, and the dates from FECHA_ING on start at
// 515. ACT_ECON ends the line at 687-693. PORCENT_ARP has nine characters where the other rates
// have seven.
const PilaLayout& t2nw_layout() {
    static const PilaLayout l = lay("T2NW", 693,
                                    {{"TIPO_REG_DETALLE", 2, T},
                                     {"SECUENCIA_DET", 5, N},
                                     {"TIPO_DOC_EMPLEADO", 2, T},
                                     {"NUM_DOCUMENTO", 16, T},
                                     {"TIPO_DE_COTIZANTE", 2, T},
                                     {"SUB_TIPO_COTIZANTE", 2, T},
                                     {"EXTRANJERO", 1, T},
                                     {"COL_EXTERIOR", 1, T},
                                     {"COD_DEP_LAB", 2, T},
                                     {"COD_MPIO_LAB", 3, T},
                                     {"PRIMER_APELLIDO", 20, T},
                                     {"SEGUNDO_APELLIDO", 30, T},
                                     {"PRIMER_NOMBRE", 20, T},
                                     {"SEGUNDO_NOMBRE", 30, T},
                                     {"ING", 1, T},
                                     {"RET", 1, T},
                                     {"TDE", 1, T},
                                     {"TAE", 1, T},
                                     {"TDP", 1, T},
                                     {"TAP", 1, T},
                                     {"VSP", 1, T},
                                     {"VTE", 1, T},
                                     {"VST", 1, T},
                                     {"SLN", 1, T},
                                     {"IGE", 1, T},
                                     {"LMA", 1, T},
                                     {"VAC", 1, T},
                                     {"AVP", 1, T},
                                     {"VCT", 1, T},
                                     {"DIAS_INCAP", 2, N},
                                     {"COD_ACTUAL_ADM_PENSION", 6, T},
                                     {"COD_NUEVA_ADM_PENSION", 6, T},
                                     {"COD_ACTUAL_ADM_SALUD", 6, T},
                                     {"COD_NUEVA_ADM_SALUD", 6, T},
                                     {"COD_CAJA_COMP", 6, T},
                                     {"DIAS_PEN", 2, N},
                                     {"DIAS_SALUD", 2, N},
                                     {"DIAS_ARP", 2, N},
                                     {"DIAS_CCF", 2, N},
                                     {"SALARIO_BASICO", 9, N},
                                     {"SALARIO_INTEGRAL", 1, T},
                                     {"IBC_PENSION", 9, N},
                                     {"IBC_SALUD", 9, N},
                                     {"IBC_ARP", 9, N},
                                     {"IBC_CCF", 9, N},
                                     {"PORCENT_PENSION", 7, R},
                                     {"COTIZACION_PENSION", 9, N},
                                     {"APORTE_VOLUNTARIO_TRAB", 9, N},
                                     {"APORTE_VOLUNTARIO_EMP", 9, N},
                                     {"TOTAL_COTIZACION", 9, N},
                                     {"APORTE_SOLIDARIDAD", 9, N},
                                     {"APORTE_SUBSISTENCIA", 9, N},
                                     {"VALOR_NO_RETENIDO", 9, N},
                                     {"PORCENT_SALUD", 7, R},
                                     {"COTIZACION_SALUD", 9, N},
                                     {"VLR_UPC_ADICIONAL", 9, N},
                                     {"AUTORIZA_INCAP", 15, T},
                                     {"VALOR_INCAP", 9, N},
                                     {"AUTORIZA_LICENCIA", 15, T},
                                     {"VALOR_LICENCIA", 9, N},
                                     {"PORCENT_ARP", 9, R},
                                     {"CENTRO_TRAB_ARP", 9, T},
                                     {"COTIZACION_ARP", 9, N},
                                     {"PORCENT_CCF", 7, R},
                                     {"APORTE_CCF", 9, N},
                                     {"PORCENT_SENA", 7, R},
                                     {"APORTE_SENA", 9, N},
                                     {"PORCENT_ICBF", 7, R},
                                     {"APORTE_ICBF", 9, N},
                                     {"PORCENT_ESAP", 7, R},
                                     {"APORTE_ESAP", 9, N},
                                     {"PORCENT_MINED", 7, R},
                                     {"APORTE_MINED", 9, N},
                                     {"TIPO_DE_COT_UPC", 2, T},
                                     {"NUM_DOC_UPC", 16, T},
                                     {"EXO_PAG_PARA", 1, T},
                                     {"ADM_RIES_LAB", 6, T},
                                     {"CLASE_RIES_LAB", 1, T},
                                     {"IND_PEN_ESP", 1, T},
                                     {"FECHA_ING", 10, D},
                                     {"FECHA_RET", 10, D},
                                     {"FECHA_VSP", 10, D},
                                     {"FEC_INI_SLN", 10, D},
                                     {"FEC_FIN_SLN", 10, D},
                                     {"FEC_INI_IGE", 10, D},
                                     {"FEC_FIN_IGE", 10, D},
                                     {"FEC_INI_LMA", 10, D},
                                     {"FEC_FIN_LMA", 10, D},
                                     {"FEC_INI_VAC", 10, D},
                                     {"FEC_FIN_VAC", 10, D},
                                     {"FEC_INI_VCT", 10, D},
                                     {"FEC_FIN_VCT", 10, D},
                                     {"FEC_INI_IRL", 10, D},
                                     {"FEC_FIN_IRL", 10, D},
                                     {"IBC_OTROPAR", 9, N},
                                     {"HORAS_LAB", 3, N},
                                     {"FEC_INI_EXT", 10, D},
                                     {"ACT_ECON", 7, T}});
    return l;
}

// Shares many field names with T1NW but not their places: RAZON_SOCIAL has 150 characters here
// against 200 there, so TIPO_DOC starts at 158 instead of 208. A field looked up in one layout
// must not be used on a record of the other.
const PilaLayout& t1pe_layout() {
    static const PilaLayout l = lay("T1PE", 285,
                                    {{"TIPO_DE_REGISTRO", 2, T},
                                     {"SECUENCIA", 5, N},
                                     {"RAZON_SOCIAL", 150, T},
                                     {"TIPO_DOC", 2, T},
                                     {"NUM_IDENTIFICA", 16, T},
                                     {"DIGITO_VER", 1, T},
                                     {"FORMA_PRESENTACION", 1, T},
                                     {"CODIGO_SUCURSAL", 10, T},
                                     {"NOMBRE_SUCURSAL", 40, T},
                                     {"PERIODO_APORTES", 7, T},
                                     {"PERIODO_SALUD", 7, T},
                                     {"NUMRO_RADICACION", 10, T},
                                     {"FECHA_PAGO", 10, T},
                                     {"TOTAL__PEN", 7, N},
                                     {"TOTAL_NOMINA", 12, N},
                                     {"TIPO_APORTANTE", 2, T},
                                     {"COD_OPERADOR", 2, T},
                                     {"TIPO_PLANILLA", 1, T}});
    return l;
}

// The sequence has seven digits here, against five in T2NW, and the surnames and names come right
// after it, so PRIMER_APELLIDO starts at 10 rather than 37. APORTE_SOLIDARIDAD and
// APORTE_SUBSISTENCIA have ten characters, one more than in T2NW. The last field, MESADASALTOT,
// takes 511-519 and completes the width.
const PilaLayout& t2pe_layout() {
    static const PilaLayout l = lay("T2PE", 519,
                                    {{"TIPO_REG_DETALLE", 2, T},
                                     {"SECUENCIA_DET", 7, N},
                                     {"PRIMER_APELLIDO", 20, T},
                                     {"SEGUNDO_APELLIDO", 30, T},
                                     {"PRIMER_NOMBRE", 20, T},
                                     {"SEGUNDO_NOMBRE", 30, T},
                                     {"TIPO_DOC_PENSIONADO", 2, T},
                                     {"NUM_DOCUMENTO", 16, T},
                                     {"TIPO_DE_PENSION", 2, T},
                                     {"PEN_COMPARTIDA", 1, T},
                                     {"PRI_APELLIDO_CAU", 20, T},
                                     {"SEG_APELLIDO_CAU", 30, T},
                                     {"PRI_NOMBRE_CAU", 20, T},
                                     {"SEG_NOMBRE_CAU", 30, T},
                                     {"TIPO_DOC_CAUSANTE", 2, T},
                                     {"NUM_DOC_CAUS", 16, T},
                                     {"TIPO_PENSIONADO", 1, T},
                                     {"RESI_EXTERIOR", 1, T},
                                     {"COD_DEP_RES", 2, T},
                                     {"COD_MPIO_RES", 3, T},
                                     {"PAG_EXTERIOR", 1, T},
                                     {"ING", 1, T},
                                     {"RET", 1, T},
                                     {"TDE", 1, T},
                                     {"TAE", 1, T},
                                     {"TDP", 1, T},
                                     {"TAP", 1, T},
                                     {"VSP", 1, T},
                                     {"SUS", 1, T},
                                     {"COD_ACTUAL_ADM_PENSION", 6, T},
                                     {"COD_NUEVA_ADM_PENSION", 6, T},
                                     {"COD_ACTUAL_ADM_SALUD", 6, T},
                                     {"COD_NUEVA_ADM_SALUD", 6, T},
                                     {"COD_CAJA_COMP", 6, T},
                                     {"DIAS_PEN", 2, N},
                                     {"DIAS_FONDO", 2, N},
                                     {"DIAS_SALUD", 2, N},
                                     {"DIAS_CCF", 2, N},
                                     {"MESADA", 9, N},
                                     {"PORCENT_PENSION", 7, R},
                                     {"COTIZACION_PENSION", 9, N},
                                     {"APORTE_VOLUNTARIO", 9, N},
                                     {"TOTAL_COTIZACION", 9, N},
                                     {"VALOR_NO_RETENIDO", 9, N},
                                     {"APORTE_SOLIDARIDAD", 10, N},
                                     {"APORTE_SUBSISTENCIA", 10, N},
                                     {"PORC_SOLIDARIDAD", 7, N},
                                     {"PORCENT_SALUD", 7, R},
                                     {"COTIZACION_SALUD", 9, N},
                                     {"VLR_UPC_ADICIONAL", 9, N},
                                     {"PORCENT_CCF", 7, R},
                                     {"APORTE_CCF", 9, N},
                                     {"TIPO_DOC_COTP", 2, T},
                                     {"NUM_DOC_COTP", 16, T},
                                     {"FECHA_ING", 10, D},
                                     {"FECHA_RET", 10, D},
                                     {"FECHA_VSP", 10, D},
                                     {"MESADASAL", 9, N},
                                     {"FEC_INI_EXT", 10, D},
                                     {"FEC_INI_SUP", 10, D},
                                     {"FEC_FIN_SUP", 10, D},
                                     {"CORRECCIONES", 1, T},
                                     {"MESADASALTOT", 9, N}});
    return l;
}

}  // namespace TOSK4
