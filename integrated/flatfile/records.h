// The records of the PILA files, each described once by its fields (name, position,
// width): the active contributors' header and detail, the pensioners' header and detail.
// The writers fill records through these descriptions, and the review reads written lines
// back through the same ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TOSK4 {

// How a field reads back: text, a whole number, a rate with a point, or a date text.
enum class PilaKind : char { Text = 'T', Number = 'N', Rate = 'R', Date = 'D' };

struct PilaField {
    const char* name;
    std::size_t pos;  // from 1
    std::size_t len;
    PilaKind kind;
};

struct PilaLayout {
    const char* name;
    std::size_t width;
    std::vector<PilaField> fields;  // in position order, without gaps
    // The field of that name; a name the layout lacks is a programming error (throws).
    const PilaField& field(std::string_view name) const;
};

// The detail record "02" of the active contributors' file, its fields in order.
namespace t2 {
enum Field : int {
    TIPO_REG_DETALLE,
    SECUENCIA_DET,
    TIPO_DOC_EMPLEADO,
    NUM_DOCUMENTO,
    TIPO_DE_COTIZANTE,
    SUB_TIPO_COTIZANTE,
    EXTRANJERO,
    COL_EXTERIOR,
    COD_DEP_LAB,
    COD_MPIO_LAB,
    PRIMER_APELLIDO,
    SEGUNDO_APELLIDO,
    PRIMER_NOMBRE,
    SEGUNDO_NOMBRE,
    ING,
    RET,
    TDE,
    TAE,
    TDP,
    TAP,
    VSP,
    VTE,
    VST,
    SLN,
    IGE,
    LMA,
    VAC,
    AVP,
    VCT,
    DIAS_INCAP,
    COD_ACTUAL_ADM_PENSION,
    COD_NUEVA_ADM_PENSION,
    COD_ACTUAL_ADM_SALUD,
    COD_NUEVA_ADM_SALUD,
    COD_CAJA_COMP,
    DIAS_PEN,
    DIAS_SALUD,
    DIAS_ARP,
    DIAS_CCF,
    SALARIO_BASICO,
    SALARIO_INTEGRAL,
    IBC_PENSION,
    IBC_SALUD,
    IBC_ARP,
    IBC_CCF,
    PORCENT_PENSION,
    COTIZACION_PENSION,
    APORTE_VOLUNTARIO_TRAB,
    APORTE_VOLUNTARIO_EMP,
    TOTAL_COTIZACION,
    APORTE_SOLIDARIDAD,
    APORTE_SUBSISTENCIA,
    VALOR_NO_RETENIDO,
    PORCENT_SALUD,
    COTIZACION_SALUD,
    VLR_UPC_ADICIONAL,
    AUTORIZA_INCAP,
    VALOR_INCAP,
    AUTORIZA_LICENCIA,
    VALOR_LICENCIA,
    PORCENT_ARP,
    CENTRO_TRAB_ARP,
    COTIZACION_ARP,
    PORCENT_CCF,
    APORTE_CCF,
    PORCENT_SENA,
    APORTE_SENA,
    PORCENT_ICBF,
    APORTE_ICBF,
    PORCENT_ESAP,
    APORTE_ESAP,
    PORCENT_MINED,
    APORTE_MINED,
    TIPO_DE_COT_UPC,
    NUM_DOC_UPC,
    EXO_PAG_PARA,
    ADM_RIES_LAB,
    CLASE_RIES_LAB,
    IND_PEN_ESP,
    FECHA_ING,
    FECHA_RET,
    FECHA_VSP,
    FEC_INI_SLN,
    FEC_FIN_SLN,
    FEC_INI_IGE,
    FEC_FIN_IGE,
    FEC_INI_LMA,
    FEC_FIN_LMA,
    FEC_INI_VAC,
    FEC_FIN_VAC,
    FEC_INI_VCT,
    FEC_FIN_VCT,
    FEC_INI_IRL,
    FEC_FIN_IRL,
    IBC_OTROPAR,
    HORAS_LAB,
    FEC_INI_EXT,
    ACT_ECON,
    FIELDS
};
}  // namespace t2

const PilaLayout& t1nw_layout();  // the header "01", 359 characters
const PilaLayout& t2nw_layout();  // the detail "02", 693 characters, indexed by t2::Field
const PilaLayout& t1pe_layout();  // the pensioners' header, 285 characters
const PilaLayout& t2pe_layout();  // the pensioners' detail, 519 characters

// A record being filled: one code point per character, the layout's width, blank when
// cleared; its text is UTF-8.
struct PilaRecord {
    const PilaLayout* layout;
    std::u32string chars;
    explicit PilaRecord(const PilaLayout& l) : layout(&l), chars(l.width, U' ') {}
    void clear() { chars.assign(layout->width, U' '); }
    // The whole record from a text (cut or blank-padded to the width).
    void assign(std::string_view utf8);
    std::string text() const;
    // The value cut or blank-padded to the field's width.
    void set(const PilaField& f, std::string_view value);
    void set(int index, std::string_view value) {
        set(layout->fields[static_cast<std::size_t>(index)], value);
    }
    void set(std::string_view name, std::string_view value) { set(layout->field(name), value); }
    std::string get(const PilaField& f) const;
    std::string get(int index) const {
        return get(layout->fields[static_cast<std::size_t>(index)]);
    }
    std::string get(std::string_view name) const { return get(layout->field(name)); }
};

// A field of a written line (a short line reads blank past its end).
std::string field_of(std::string_view line, const PilaField& f);

// A detail's economic activity as the operator takes it: the work centre's 7 digits on a line
// that pays risks or names one, blank otherwise.
bool activity_code_fits(std::string_view activity, bool pays_risks);

}  // namespace TOSK4
