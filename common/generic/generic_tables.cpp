// Values of generic tables: the table's fields are the rows of its policy in PLX (key
// fields and value fields, each counted in CNS order), its rows live in WAD.
#include <string>
#include <unordered_map>

#include "common/bram.h"
#include "common/generic.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/tables/vsv.h"
#include "data/tables/wad.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Where a field of a generic table sits among its key columns or its value columns.
struct FieldPlace {
    bool any_field = false;  // the policy has at least one field row
    bool found = false;
    bool key = false;
    long position = 0;
};

// Reads the policy's field rows in order until the one named `field` (compared clipped
// and upper-cased). `first_only` reads one row, to know that the table has fields.
FieldPlace scan_fields(std::string_view table, std::string_view field, bool first_only,
                       std::string_view sql_head, std::string_view sql_tail) {
    FieldPlace place;
    const std::string sql = std::string(sql_head) + FNSQLFMT(table) + std::string(sql_tail);
    if (!A_PLX.send_sql(sql)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return place;
    }
    const std::string wanted = rt::upper(rt::clip(field));
    long keys = 0, values = 0;
    while (A_PLX.next()) {
        place.any_field = true;
        if (first_only) break;
        const bool is_key = A_PLX.LLAVE != 0;
        const long n = is_key ? ++keys : ++values;
        if (rt::upper(rt::clip(A_PLX.NOM_CAMPO.str())) == wanted) {
            place.found = true;
            place.key = is_key;
            place.position = n;
            break;
        }
    }
    return place;
}

// The column of the field in the WAD row of (table, key); a missing row reads all blank,
// a position without a column gives blank.
std::string wad_value(std::string_view table, std::string_view key, const FieldPlace& place) {
    WAD.clear();
    WAD.TABLA = rt::clip(table);
    WAD.LLAVE1 = rt::clip(key);
    if (!WAD.get(WAD.WADLLAVE)) WAD.clear();
    const rt::CString<41>* column =
        place.key ? WAD.key_column(place.position) : WAD.value_column(place.position);
    return column ? rt::fit_at_most(column->str(), 40) : std::string();
}

// The parameters found during the run that keeps its named parameters, by the words they
// were asked in: a run never changes a parameter's value (its reads only add the rows that
// were missing), so each is read once. One that was missing is looked for again, since a
// read of it may add it meanwhile.
struct KeptParameterRows {
    struct Row {
        std::string value;
        rt::RecordSnapshot vsv;  // VSV's buffer as the read left it
    };
    unsigned generation = 0;
    std::unordered_map<std::string, Row> rows;
};

KeptParameterRows* kept_parameter_rows() {
    const unsigned generation = params::kept_reads_generation();
    if (generation == 0) return nullptr;
    thread_local KeptParameterRows kept;
    if (kept.generation != generation) {
        kept.rows.clear();
        kept.generation = generation;
    }
    return &kept;
}

// The value of the named parameter `id`, read straight from VSV as LEERVSV stores and finds
// it (never created, no yearly value); false when there is no such parameter. The row is
// left in VSV's buffer.
bool parameter_value(std::string_view id, std::string& value) {
    KeptParameterRows* kept = kept_parameter_rows();
    if (kept) {
        auto it = kept->rows.find(std::string(id));
        if (it != kept->rows.end()) {
            VSV.restore(it->second.vsv);
            rt::clear_error();
            value = it->second.value;
            return true;
        }
    }
    if (!find_named_parameter(id)) return false;
    value = rt::clip(VSV.DATO.str());
    if (kept) kept->rows[std::string(id)] = KeptParameterRows::Row{value, VSV.snapshot()};
    return true;
}

constexpr std::string_view kVertgeSql = "SELECT * FROM PLX  WHERE PLX.POLITICA = ";
constexpr std::string_view kTraewadSql = " SELECT * FROM PLX  WHERE  PLX.POLITICA = ";

}  // namespace

std::string VERTGE(std::string_view table, std::string_view key, std::string_view field,
                   std::uint8_t table_mode, std::uint8_t field_mode) {
    const bool with_key = !rt::clip(key).empty();
    rt::OpenedHere vsv(VSV);
    rt::OpenedHere plt(PLT);
    rt::OpenedHere plx(A_PLX);
    rt::OpenedHere wad(WAD, with_key);

    std::string code;
    if (table_mode == 0 || table_mode == 1) {
        if (!parameter_value(table, code)) {
            if (table_mode == 1) {
                show_notice("La Variable " + rt::clip(table) + " no se encuentra definida",
                            "Revise", rt::Icon::None);
            }
            code.clear();
        }
    } else {
        code = rt::clip(table);
    }
    if (rt::clip(code).empty()) return {};

    PLT.clear();
    PLT.POLITICA = rt::clip(code);
    if (!PLT.get(PLT.PLTLLAVE)) {
        show_notice("Tabla " + rt::clip(code) + " No Creada", "Revise Tablas Genericas - Politica",
                    rt::Icon::Asterisk);
        return {};
    }

    std::string field_name;
    if (with_key) {
        if (field_mode == 0 || field_mode == 1) {
            if (!parameter_value(field, field_name)) {
                if (field_mode == 1) {
                    show_notice("Campo " + rt::clip(field) + " No Definido",
                                "Revise Tablas Genericas", rt::Icon::Asterisk);
                    return {};
                }
                field_name = rt::clip(field);
            }
        } else {
            field_name = rt::clip(field);
        }
    }
    const FieldPlace place =
        scan_fields(code, field_name, !with_key, kVertgeSql, " ORDER BY PLX.CNS");
    if (!place.any_field) {
        show_notice("Tabla " + rt::clip(code) + " SIN campos", "Revise Tablas Genericas",
                    rt::Icon::Asterisk);
        return {};
    }
    if (!with_key) return rt::clip(PLT.POLITICA.str());
    if (!place.found) return {};
    return wad_value(code, key, place);
}

std::string O_TRAEWAD(std::string_view table, std::string_view key, std::string_view,
                      std::string_view, std::string_view field) {
    // Opened for the call and closed at its end, whatever the caller had open: the caller's
    // rows in these buffers are not relied on after the call.
    rt::OpenedHere plx(A_PLX);
    rt::OpenedHere wad(WAD);
    const FieldPlace place = scan_fields(table, field, false, kTraewadSql, " ORDER BY PLX.CNS ");
    if (!place.any_field) {
        show_notice("Tabla " + rt::clip(table) + " SIN campos", {}, rt::Icon::None);
        return {};
    }
    if (!place.found) return {};
    return wad_value(table, key, place);
}
